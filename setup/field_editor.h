// The one-line text editors of SETUP: editField (the node configuration's texts, typing up to column
// 67) and editPathField (the installation's two paths on two rows, typing up to column 62). They edit
// in place on the screen from the cursor's position, where the caller has just written the value.
//
// The first printable key typed before any cursor movement replaces the whole old value; after Right,
// End or a click the old value is overwritten from the cursor.
#pragma once

#include <string>

#include "setup/setup_input.h"

namespace vt::setup {

class FieldEditor {
 public:
  enum class Result { Going, Done, Cancelled, GoBack };

  // A text field (pathRows false) or a path field editing on the cursor's row, one of firstRow and
  // secondRow. The field starts at the cursor.
  FieldEditor(std::string& text, bool pathField, int firstRow = 0, int secondRow = 0);
  Result step(const SetupInput& in);

  int cursorIndex() const { return index_; }

 private:
  int cursorColumnNow() const { return startColumn_ + index_ - 1; }
  void placeCursor() const;
  void rewrite() const;

  std::string& text_;
  bool path_;
  int firstRow_, secondRow_;
  int startColumn_, row_;
  int lastColumn_, blankWidth_;
  int index_ = 1;
  bool touched_ = false;
};

// The editors' loops. `cancelled` is set on Esc and on the installation dialog's Cancel button; the
// text typed so far stays in `text` in every case.
void editField(std::string& text, bool& cancelled);
void editPathField(std::string& text, bool& goBack, int firstRow, int secondRow, bool& cancelled);

}  // namespace vt::setup
