// Where the maintenance run shows its progress. With a terminal it is the local screen (the same
// screen memory, ANSI renderer and painter as the game's local runs); without one (cron, a BBS event
// writing to a log) every line goes to standard output as plain text, without colours or escapes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vt {

class ServiceScreen {
 public:
  virtual ~ServiceScreen() = default;
  // Clears the whole screen in the colour (foreground 0..15 on black).
  virtual void clearScreen(int colour) = 0;
  virtual void gotoXY(int column, int row) = 0;
  virtual void setColour(int colour) = 0;
  // Text at the cursor; it may carry the game's inline colours (ESC [ ... m).
  virtual void write(std::string_view text) = 0;
  virtual void endLine() = 0;
  // A text window in screen coordinates; lines scroll inside it.
  virtual void setWindow(int left, int top, int right, int bottom) = 0;
  virtual void clearWindow() = 0;
  // A pause for whoever watches; nothing when nobody can.
  virtual void pause(int ms) = 0;
  // Everything shown so far reaches its reader.
  virtual void flush() = 0;
};

// The local screen memory through the ANSI renderer; paints when the painter runs.
class LocalServiceScreen : public ServiceScreen {
 public:
  void clearScreen(int colour) override;
  void gotoXY(int column, int row) override;
  void setColour(int colour) override;
  void write(std::string_view text) override;
  void endLine() override;
  void setWindow(int left, int top, int right, int bottom) override;
  void clearWindow() override;
  void pause(int ms) override;
  void flush() override;
};

// Plain lines: text written at a new place starts a new line; escapes are left out and code page
// 437 becomes UTF-8.
class PlainServiceScreen : public ServiceScreen {
 public:
  explicit PlainServiceScreen(std::FILE* out) : out_(out) {}
  ~PlainServiceScreen() override { flush(); }
  void clearScreen(int colour) override { breakLine(); }
  void gotoXY(int column, int row) override { breakLine(); }
  void setColour(int colour) override {}
  void write(std::string_view text) override;
  void endLine() override;
  void setWindow(int left, int top, int right, int bottom) override { breakLine(); }
  void clearWindow() override { breakLine(); }
  void pause(int ms) override {}
  void flush() override;

 private:
  void breakLine();
  std::FILE* out_;
  std::string line_;
  bool inEscape_ = false;
};

}  // namespace vt
