/*
 * Decodes a terminal's byte stream with a state machine that feed() advances one byte at a time.
 * Finished keys and mouse reports go into two queues, and counts of keys pushed and taken keep
 * their relative order. A lone ESC cannot be told from the start of a sequence by feed() alone, so
 * the caller must also call settle() as time passes; msUntilSettled() says how long it may wait.
 */
#include "platform/key_decoder.h"

#include <cstdlib>

namespace vt {

namespace {

// Scan codes of the "ESC [ n ~" keys.
uint8_t tildeScan(int n) {
  switch (n) {
    case 1: case 7: return 'G';   // Home
    case 2: return 'R';           // Ins
    case 3: return 'S';           // Del
    case 4: case 8: return 'O';   // End
    case 5: return 'I';           // PgUp
    case 6: return 'Q';           // PgDn
    case 11: return ';';          // F1..F5
    case 12: return '<';
    case 13: return '=';
    case 14: return '>';
    case 15: return '?';
    case 17: return '@';          // F6..F10
    case 18: return 'A';
    case 19: return 'B';
    case 20: return 'C';
    case 21: return 'D';
    case 23: return 0x85;         // F11, F12
    case 24: return 0x86;
    default: return 0;
  }
}

// Scan codes of the keys that end in a letter (CSI or SS3 form).
uint8_t letterScan(uint8_t c) {
  switch (c) {
    case 'A': return 'H';
    case 'B': return 'P';
    case 'C': return 'M';
    case 'D': return 'K';
    case 'H': return 'G';
    case 'F': return 'O';
    case 'P': return ';';
    case 'Q': return '<';
    case 'R': return '=';
    case 'S': return '>';
    default: return 0;
  }
}

}  // namespace

void KeyDecoder::extended(uint8_t scan) {
  // Scan 0 marks an unknown sequence; it queues nothing, because a 0 in the queue announces an
  // extended key.
  if (scan == 0) return;
  push(0);
  push(scan);
}

void KeyDecoder::mouseReport(bool pressed) {
  int values[3] = {0, 0, 0};
  int n = 0;
  // With params_ "<0;10;5" the loop yields 0, 10 and 5: left button, column 10, row 5.
  const char* p = params_.c_str() + 1;  // after the '<'
  while (n < 3) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) return;  // malformed: dropped
    values[n++] = static_cast<int>(v);
    if (*end != ';') break;
    p = end + 1;
  }
  if (n != 3) return;
  int b = values[0];
  if (b & (32 | 64)) return;  // motion and wheel
  MouseReport r;
  r.button = b & 3;
  r.column = values[1];
  r.row = values[2];
  r.pressed = pressed;
  // Counts queued bytes, so an extended key adds 2. After three pushed bytes the report comes due
  // once three have been taken.
  r.afterKeys = pushed_;
  if (r.button == 3) return;  // a release in the old encoding names no button
  mouse_.push_back(r);
}

void KeyDecoder::finishCsi(uint8_t final) {
  if (!params_.empty() && params_[0] == '<') {
    if (final == 'M' || final == 'm') mouseReport(final == 'M');
    return;
  }
  if (final == '~') {
    // atoi stops at the first ';', so "5;2" gives 5 (PgUp) and the modifier is ignored; empty
    // parameters give 0 and no key.
    extended(tildeScan(std::atoi(params_.c_str())));
  } else {
    extended(letterScan(final));
  }
}

void KeyDecoder::feed(uint8_t b, int64_t nowMs) {
  switch (state_) {
    case State::Ground:
      if (b == 0x1b) {
        state_ = State::Escape;
        escAt_ = nowMs;
      } else if (b == 0x7f) {
        push(8);  // the PC's Backspace key
      } else if (b != 0) {
        push(b);
      }
      return;
    case State::Escape:
      if (b == '[') {
        state_ = State::Csi;
        params_.clear();
      } else if (b == 'O') {
        state_ = State::Ss3;
      } else {
        // ESC then an ordinary key (Alt+key on many terminals): both are keys.
        push(0x1b);
        // Ground must be set before the nested feed: an ordinary byte is then queued, and a second
        // ESC starts its own wait from nowMs.
        state_ = State::Ground;
        feed(b, nowMs);
      }
      return;
    case State::Csi:
      if (b == '[' && params_.empty()) {
        state_ = State::LinuxFn;
      } else if (b >= 0x30 && b <= 0x3f) {
        // Characters past 16 are dropped, but the sequence is still consumed up to its final byte,
        // so none of them turn up as keys.
        if (params_.size() < 16) params_.push_back(static_cast<char>(b));
      } else if (b >= 0x40 && b <= 0x7e) {
        finishCsi(b);
        state_ = State::Ground;
      } else {
        state_ = State::Ground;  // not a key sequence: drop it
      }
      return;
    case State::Ss3:
      extended(letterScan(b));
      state_ = State::Ground;
      return;
    case State::LinuxFn:
      // The Linux console's F1 to F5: 'C' gives ';' + 2, which is '=', the scan code of F3.
      if (b >= 'A' && b <= 'E') extended(static_cast<uint8_t>(';' + (b - 'A')));
      state_ = State::Ground;
      return;
  }
}

void KeyDecoder::settle(int64_t nowMs) {
  // The delay runs from the ESC itself; later bytes of the sequence do not extend it.
  if (state_ == State::Ground || nowMs - escAt_ < kEscapeDelayMs) return;
  if (state_ == State::Escape) push(0x1b);
  // A sequence cut short is dropped.
  state_ = State::Ground;
}

int KeyDecoder::msUntilSettled(int64_t nowMs) const {
  if (state_ == State::Ground) return -1;
  // An ESC at 1000 asked about at 1010 leaves 20 ms; an overdue one gives 0, since -1 means
  // nothing is pending.
  int64_t left = escAt_ + kEscapeDelayMs - nowMs;
  return left < 0 ? 0 : static_cast<int>(left);
}

uint8_t KeyDecoder::take() {
  if (keys_.empty()) return 0;
  uint8_t k = keys_.front();
  keys_.pop_front();
  ++taken_;
  return k;
}

MouseReport KeyDecoder::takeMouse() {
  if (mouse_.empty()) return {};
  MouseReport r = mouse_.front();
  mouse_.pop_front();
  return r;
}

void KeyDecoder::clear() {
  keys_.clear();
  mouse_.clear();
  // The counters restart together with the emptied queues, so new reports compare against a
  // matching count.
  pushed_ = taken_ = 0;
  state_ = State::Ground;
}

}  // namespace vt
