// What a caller's BBS terminal shows, through libvterm: 80x24, code page 437 bytes taken as they come,
// bold drawn as the bright colours, ANSI music ("ESC[M" ... character 14) cut out before the emulator
// sees it. Answers the terminal's own queries (the cursor position report for ESC[6n) through onReply.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace vt::testing {

class VtermScreen {
 public:
  VtermScreen(int rows = 24, int columns = 80);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(std::string_view bytes);
  // Reads UTF-8 instead of single bytes (an xterm-type terminal, such as the sysop's).
  void setUtf8(bool on);
  std::function<void(std::string_view)> onReply;

  // Row 1..rows without trailing blanks; the whole screen as rows joined by newlines.
  std::string row(int r) const;
  std::string text() const;
  bool shows(std::string_view text) const;
  // Foreground colour 0..15 (bold counts as bright) of the first character of the first place the text
  // is shown; -1 when it is not shown. Background likewise.
  int foregroundOf(std::string_view text) const;
  int backgroundOf(std::string_view text) const;
  int cursorRow() const;
  int cursorColumn() const;
  // Music strings that were cut out, and bells heard.
  const std::string& music() const { return music_; }
  int bells() const { return bells_; }

 private:
  bool find(std::string_view text, int* row, int* col) const;
  void cell(int row, int col, int* fg, int* bg) const;

  VTerm* vt_;
  VTermScreen* screen_;
  int rows_, columns_;
  // Music cutting across split reads.
  enum class Cut { None, Esc, Csi, Music } cut_ = Cut::None;
  std::string music_;
  int bells_ = 0;
  friend int onBell(void* user);
};

}  // namespace vt::testing
