// A screen for the news and message screens' tests: records what would be shown, as text with colour
// marks ("{14}" for a colour change, "{14/8}" with a background), and answers prompts from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "store/store_report.h"
#include "store/screen_port.h"

namespace vt::testing {

class RecordingScreen : public ScreenPort {
 public:
  std::string out;                 // everything written, with colour marks
  std::deque<bool> answers;        // yes/no answers; when empty: yes
  std::deque<std::string> lines;   // readLine answers; when empty: ""
  int asked = 0;
  int pauses = 0;
  int keysAfterWrites = -1;        // keyWaiting() turns true after this many writes
  int writes = 0;
  bool online = true;

  void setColour(int f, int b) override {
    out += '{';
    number(f);
    if (b) {
      out += '/';
      number(b);
    }
    out += '}';
  }
  void write(std::string_view t) override {
    out += t;
    ++writes;
  }
  void writeLine(std::string_view t) override {
    out += t;
    out += "\n";
    ++writes;
  }
  void gotoXY(int c, int r) override { out += "@" + std::to_string(r) + ":"; }
  void clearLine() override {}
  void messageLine(int n) override { out += "[msg" + std::to_string(n) + "]"; }
  void promptLine() override {}
  bool askYesNo() override {
    ++asked;
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  std::string readLine(int) override {
    if (lines.empty()) return {};
    std::string l = lines.front();
    lines.pop_front();
    return l;
  }
  void waitAnyKey() override { out += "<key>"; }
  bool connected() override { return online; }
  bool keyWaiting() override { return keysAfterWrites >= 0 && writes >= keysAfterWrites; }
  void pause(int) override { ++pauses; }

 private:
  void number(int n) {
    if (n >= 0 && n < 100) {
      if (n >= 10) out += static_cast<char>('0' + n / 10);
      out += static_cast<char>('0' + n % 10);
    } else {
      out += std::to_string(n);
    }
  }
};

// Collects local-screen notices while alive.
class NoticeCatcher {
 public:
  NoticeCatcher() {
    seen().clear();
    setLocalMessageSink([](std::string_view t) { seen().emplace_back(t); });
  }
  ~NoticeCatcher() { setLocalMessageSink(nullptr); }
  static std::vector<std::string>& seen() {
    static std::vector<std::string> v;
    return v;
  }
};

}  // namespace vt::testing
