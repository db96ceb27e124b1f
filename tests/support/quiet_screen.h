// A screen for the news and message screens that shows nothing, answers "yes" to every question and
// never hangs up: the base of the screens of drivers, benchmarks and fuzzers that only count or pick
// out what is written.
#pragma once

#include <string>
#include <string_view>

#include "store/screen_port.h"

namespace vt::testing {

class QuietScreen : public ScreenPort {
 public:
  void setColour(int, int) override {}
  void write(std::string_view) override {}
  void writeLine(std::string_view) override {}
  void gotoXY(int, int) override {}
  void clearLine() override {}
  void messageLine(int) override {}
  void promptLine() override {}
  bool askYesNo() override { return true; }
  std::string readLine(int) override { return {}; }
  void waitAnyKey() override {}
  bool connected() override { return true; }
  bool keyWaiting() override { return false; }
  void pause(int) override {}
};

}  // namespace vt::testing
