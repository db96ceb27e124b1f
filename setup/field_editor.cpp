/*
 * Edits one line of text in place on the screen, one input event at a time. runEditor feeds keys
 * and clicks to FieldEditor::step until it returns something other than Going, and the two public
 * functions turn that result into flags for their callers. The text is changed through a reference
 * as keys arrive, so there is no old value to go back to. index_ counts from 1 and may stand one
 * past the last character, which is where typing appends.
 */
#include "setup/field_editor.h"

#include <algorithm>

#include "setup/setup_screen.h"

namespace vt::setup {

// The start column and row are read from the cursor here, so the caller must place it before
// constructing the editor. The string must outlive the editor.
FieldEditor::FieldEditor(std::string& text, bool pathField, int firstRow, int secondRow)
    : text_(text),
      path_(pathField),
      firstRow_(firstRow),
      secondRow_(secondRow),
      startColumn_(cursorColumn()),
      row_(cursorRow()),
      lastColumn_(pathField ? 62 : 67),
      blankWidth_(pathField ? 47 : 26) {}

void FieldEditor::placeCursor() const { gotoXY(cursorColumnNow(), row_); }

void FieldEditor::rewrite() const {
  gotoXY(startColumn_, row_);
  // The extra blank clears the cell freed by a deletion: "abc" without its b is written as "ac ".
  writeText(text_ + " ");
  placeCursor();
}

FieldEditor::Result FieldEditor::step(const SetupInput& in) {
  int length = static_cast<int>(text_.size());
  if (in.kind == SetupInput::Kind::Click) {
    if (in.button != 0) return Result::Going;
    if (in.row == 16 && in.column >= 33 && in.column <= 47) return Result::Cancelled;  // the Cancel button
    if (in.row == row_) {
      // The cursor may go one past the text, or one past lastColumn_ when the text fills the
      // field. With a start at column 44 and a limit of 67 the highest index is 25.
      int furthest = std::min(length + 1, lastColumn_ - startColumn_ + 2);
      index_ = std::clamp(in.column - startColumn_ + 1, 1, std::max(furthest, 1));
      touched_ = true;
      placeCursor();
      return Result::Going;
    }
    if (path_ && in.row == firstRow_ && row_ == secondRow_) return Result::GoBack;
    // Done on the first path row is what moves askPaths on to the second, so a click there acts
    // like Enter.
    if (path_ && in.row == secondRow_ && row_ == firstRow_) return Result::Done;
    return Result::Going;
  }
  if (in.extended) {
    switch (in.key) {
      case kScanDel:
        if (index_ <= length) text_.erase(static_cast<size_t>(index_ - 1), 1);
        rewrite();
        break;
      case kScanLeft:
        if (index_ > 1) {
          --index_;
          touched_ = true;
        }
        break;
      case kScanRight:
        if (cursorColumnNow() <= lastColumn_ && index_ <= length) {
          ++index_;
          touched_ = true;
        }
        break;
      case kScanHome:
        // Home and Delete leave touched_ alone, so a printable key pressed next can still replace
        // the whole value.
        index_ = 1;
        break;
      case kScanEnd:
        while (cursorColumnNow() <= lastColumn_ && index_ <= length) ++index_;
        touched_ = true;
        break;
      case kScanDown:
        if (!path_ || row_ == firstRow_ || row_ == secondRow_) return Result::Done;
        break;
      case kScanUp:
        if (path_ && row_ == secondRow_) return Result::GoBack;
        break;
      default:
        break;
    }
    placeCursor();
    return Result::Going;
  }
  uint8_t k = in.key;
  if (k == kEnter) return Result::Done;
  if (k == kEsc) return Result::Cancelled;
  if (k == kBackspace) {
    if (index_ > 1) {
      bool atEnd = index_ >= length;
      text_.erase(static_cast<size_t>(index_ - 2), 1);
      --index_;
      if (atEnd) touched_ = true;
      rewrite();
    }
    return Result::Going;
  }
  if (k >= 32 && k <= 126) {
    // The old value is also wiped from the screen, because the typed character below rewrites just
    // its own cell.
    if (!touched_) {
      text_.clear();
      gotoXY(startColumn_, row_);
      writeText(std::string(static_cast<size_t>(blankWidth_), ' '));
      index_ = 1;
      touched_ = true;
    }
    // A full field ignores further characters. Typing overwrites and does not insert: x at index 3
    // turns "HELLO" into "HExLO".
    if (cursorColumnNow() <= lastColumn_) {
      size_t at = static_cast<size_t>(index_ - 1);
      if (at < text_.size())
        text_[at] = static_cast<char>(k);
      else
        text_.push_back(static_cast<char>(k));
      gotoXY(cursorColumnNow(), row_);
      writeText(std::string(1, static_cast<char>(k)));
      ++index_;
    }
    placeCursor();
  }
  return Result::Going;
}

namespace {

FieldEditor::Result runEditor(FieldEditor& editor, bool mouse) {
  showCursor(true);
  for (;;) {
    SetupInput in = waitInput(mouse);
    FieldEditor::Result r = editor.step(in);
    if (r != FieldEditor::Result::Going) return r;
  }
}

}  // namespace

void editField(std::string& text, bool& cancelled) {
  FieldEditor editor(text, false);
  if (runEditor(editor, true) == FieldEditor::Result::Cancelled) cancelled = true;
}

void editPathField(std::string& text, bool& goBack, int firstRow, int secondRow, bool& cancelled) {
  FieldEditor editor(text, true, firstRow, secondRow);
  switch (runEditor(editor, true)) {
    case FieldEditor::Result::Cancelled: cancelled = true; break;
    case FieldEditor::Result::GoBack: goBack = true; break;
    default: break;
  }
}

}  // namespace vt::setup
