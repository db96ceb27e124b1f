/*
 * Wraps a libvterm emulator so that tests can feed it terminal output and ask what is on the
 * screen. Bytes go through a small state machine that diverts music strings, and the rest reaches
 * libvterm, which calls back for replies and bells. The queries read libvterm's cells afresh each
 * time and turn its zero-based positions into rows and columns counted from 1.
 */
#include "support/vterm_screen.h"

#include <vterm.h>

namespace vt::testing {

namespace {

void replyCallback(const char* s, size_t len, void* user) {
  auto* self = static_cast<VtermScreen*>(user);
  if (self->onReply) self->onReply(std::string_view(s, len));
}

// PC colour number of an ANSI colour index (ANSI order: black red green yellow blue magenta cyan white).
int pcColour(int ansi) {
  // Swaps the red and blue bits and keeps the bright bit: ANSI 1 (red) becomes 4, and 9 becomes
  // 12.
  static const int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (ansi & 8) | kMap[ansi & 7];
}

}  // namespace

// Stands outside the unnamed namespace so that it is the function the class names as friend and
// may reach bells_.
int onBell(void* user) {
  ++static_cast<VtermScreen*>(user)->bells_;
  return 1;
}

namespace {
// libvterm keeps the pointer to this table, so it must outlive the screens; the callbacks left
// null are not used.
VTermScreenCallbacks gCallbacks = [] {
  VTermScreenCallbacks cb{};
  cb.bell = onBell;
  return cb;
}();
}  // namespace

VtermScreen::VtermScreen(int rows, int columns) : vt_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
  vterm_set_utf8(vt_, 0);
  vterm_output_set_callback(vt_, replyCallback, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &gCallbacks, this);
  // libvterm wants the screen reset before its first use.
  vterm_screen_reset(screen_, 1);
  vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::setUtf8(bool on) { vterm_set_utf8(vt_, on ? 1 : 0); }

// The state is a member, so a sequence may be split between calls: "A ESC" and then "[MCDE",
// character 14, "B" shows AB and adds CDE to the music. An ESC at the end of the bytes is held
// until the next call.
void VtermScreen::feed(std::string_view bytes) {
  std::string pass;
  for (char c : bytes) {
    switch (cut_) {
      case Cut::None:
        if (c == '\x1b') {
          cut_ = Cut::Esc;
        } else {
          pass.push_back(c);
        }
        break;
      case Cut::Esc:
        if (c == '[') {
          cut_ = Cut::Csi;
        } else {
          pass.push_back('\x1b');
          pass.push_back(c);
          cut_ = Cut::None;
        }
        break;
      case Cut::Csi:
        if (c == 'M') {
          cut_ = Cut::Music;
        } else {
          // Not music after all, so the withheld start is put back; ESC[2M thus reaches the
          // emulator unchanged.
          pass += "\x1b[";
          pass.push_back(c);
          cut_ = Cut::None;
        }
        break;
      case Cut::Music:
        if (c == '\x0e')
          cut_ = Cut::None;
        else
          music_.push_back(c);
        break;
    }
  }
  if (!pass.empty()) vterm_input_write(vt_, pass.data(), pass.size());
}

std::string VtermScreen::row(int r) const {
  std::string out;
  for (int c = 0; c < columns_; ++c) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
    uint32_t ch = cell.chars[0];
    out.push_back(ch == 0 ? ' ' : static_cast<char>(ch & 0xFF));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string VtermScreen::text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row(r) + "\n";
  return out;
}

// Matches within one row. Trailing blanks are already trimmed there, and row and col are left
// unset when nothing matches.
bool VtermScreen::find(std::string_view text, int* row, int* col) const {
  for (int r = 1; r <= rows_; ++r) {
    std::string line = this->row(r);
    if (auto at = line.find(text); at != std::string::npos) {
      *row = r;
      *col = static_cast<int>(at) + 1;
      return true;
    }
  }
  return false;
}

bool VtermScreen::shows(std::string_view text) const {
  int r, c;
  return find(text, &r, &c);
}

void VtermScreen::cell(int row, int col, int* fg, int* bg) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  *fg = VTERM_COLOR_IS_INDEXED(&cell.fg) ? pcColour(cell.fg.indexed.idx) : (cell.attrs.bold ? 15 : 7);
  *bg = VTERM_COLOR_IS_INDEXED(&cell.bg) ? pcColour(cell.bg.indexed.idx) : 0;
  // Default colours are settled last, overriding the values above: light grey, or white when bold,
  // on black.
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) *fg = cell.attrs.bold ? 15 : 7;
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) *bg = 0;
}

int VtermScreen::foregroundOf(std::string_view text) const {
  int r, c, fg, bg;
  if (!find(text, &r, &c)) return -1;
  cell(r, c, &fg, &bg);
  return fg;
}

int VtermScreen::backgroundOf(std::string_view text) const {
  int r, c, fg, bg;
  if (!find(text, &r, &c)) return -1;
  cell(r, c, &fg, &bg);
  return bg;
}

int VtermScreen::cursorRow() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.row + 1;
}

int VtermScreen::cursorColumn() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.col + 1;
}

}  // namespace vt::testing
