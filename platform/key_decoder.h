// Turns what a terminal sends for its keys into the PC keyboard's keys: an ordinary key is one byte;
// an extended key is a 0 followed by its scan code (F1 ";", F2 "<", F3 "=", F4 ">", F5 "?", F6..F10
// "@".."D", Up "H", Down "P", Left "K", Right "M", Home "G", End "O", Ins "R", Del "S", PgUp "I",
// PgDn "Q"). A lone ESC is the Esc key once nothing follows it for kEscapeDelayMs.
//
// xterm's SGR mouse reports ("ESC [ < b ; x ; y M", "m" on release) become MouseReports beside the keys;
// motion and wheel reports are dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace vt {

struct MouseReport {
  int button = 0;   // 0 left, 1 middle, 2 right
  int column = 1;   // text cell, 1-based
  int row = 1;
  bool pressed = true;  // false: released
  uint64_t afterKeys = 0;  // keys that arrived before it (counted since the last clear)
};

class KeyDecoder {
 public:
  static constexpr int kEscapeDelayMs = 30;

  // One byte from the terminal, received at nowMs.
  void feed(uint8_t byte, int64_t nowMs);
  // Settles a pending ESC once its delay has passed.
  void settle(int64_t nowMs);
  // Milliseconds until settle() can change something (-1: nothing pending).
  int msUntilSettled(int64_t nowMs) const;

  bool hasKey() const { return !keys_.empty(); }
  uint8_t take();  // 0 when empty (check hasKey)
  bool hasMouse() const { return !mouse_.empty(); }
  MouseReport takeMouse();  // a default report when empty (check hasMouse)
  // The next mouse report arrived before the next key: the two are read in the order they came.
  bool mouseBeforeNextKey() const { return !mouse_.empty() && mouse_.front().afterKeys <= taken_; }
  void clear();

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFn };
  void finishCsi(uint8_t final);
  void extended(uint8_t scan);
  void mouseReport(bool pressed);
  void push(uint8_t key) {
    keys_.push_back(key);
    ++pushed_;
  }

  State state_ = State::Ground;
  std::string params_;
  int64_t escAt_ = 0;
  std::deque<uint8_t> keys_;
  std::deque<MouseReport> mouse_;
  uint64_t pushed_ = 0, taken_ = 0;
};

}  // namespace vt
