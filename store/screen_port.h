// The few screen and keyboard operations the news and message screens use, behind one interface: the
// door's port draws to the caller and the local screen, a test's port records what would be shown and
// answers the prompts from a script.
#pragma once

#include <string>
#include <string_view>

#include "door/door_context.h"

namespace vt {

class ScreenPort {
 public:
  virtual ~ScreenPort() = default;
  virtual void setColour(int foreground, int background) = 0;
  virtual void write(std::string_view text) = 0;
  virtual void writeLine(std::string_view text) = 0;
  virtual void gotoXY(int column, int row) = 0;
  virtual void clearLine() = 0;
  // Message line n of the ship console (row 15 + n), cleared, cursor at its column 1.
  virtual void messageLine(int n) = 0;
  // The line where the last prompt was written, cleared, cursor at its column 1.
  virtual void promptLine() = 0;
  virtual bool askYesNo() = 0;
  virtual std::string readLine(int maxLength) = 0;
  virtual void waitAnyKey() = 0;
  // Caller still there and the visit not ending.
  virtual bool connected() = 0;
  // A key is waiting (not taken).
  virtual bool keyWaiting() = 0;
  virtual void pause(int ms) = 0;
};

// The real screens of the visit.
class DoorScreenPort : public ScreenPort {
 public:
  explicit DoorScreenPort(DoorContext& ctx) : ctx_(ctx) {}
  void setColour(int foreground, int background) override;
  void write(std::string_view text) override;
  void writeLine(std::string_view text) override;
  void gotoXY(int column, int row) override;
  void clearLine() override;
  void messageLine(int n) override;
  void promptLine() override;
  bool askYesNo() override;
  std::string readLine(int maxLength) override;
  void waitAnyKey() override;
  bool connected() override;
  bool keyWaiting() override;
  void pause(int ms) override;

 private:
  DoorContext& ctx_;
};

}  // namespace vt
