// DOS text files and whole-file operations of the game directory, each under the file's lock.
// Lines are written with CR LF; reading accepts CR LF or LF and stops at a Ctrl-Z.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace vt {

// Calls each(line) for every line of DOS or Unix text, as splitTextLines cuts them, until it returns
// false: for a walk through a large file without making its lines.
template <typename Each>
void forEachTextLine(std::string_view text, Each&& each) {
  if (auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
    if (!each(text.substr(start, stop - start)) || nl == std::string_view::npos) return;
    start = nl + 1;
  }
}

// Splits DOS or Unix text into lines (no line ends); a last line without a line end counts.
std::vector<std::string> splitTextLines(std::string_view text);
// splitTextLines(text).size(), without making the lines.
std::size_t countTextLines(std::string_view text);
// Joins lines with CR LF after each.
std::string joinDosLines(const std::vector<std::string>& lines);

// Whole content under a shared lock. A missing file is kFileNotFound.
Status readWholeFile(std::string_view name, std::string* content);
Status readTextLines(std::string_view name, std::vector<std::string>* lines);

// Replaces the whole file (temporary file and rename) under an exclusive lock.
Status writeWholeFile(std::string_view name, std::string_view content);
Status writeTextLines(std::string_view name, const std::vector<std::string>& lines);

// Appends lines at the end under an exclusive lock, creating the file when missing. A file whose last
// line lacks its line end gets one first, so the appended line stays a line of its own. The flush
// comes after the lock is let go; with Flush::Later there is none, and the line reaches the disk with
// the system's next writeback (for a file whose last lines a crash of the machine may lose without
// harm). When linesAfter is given, it receives the number of lines the file holds with the new ones.
enum class Flush { Now, Later };
Status appendTextLines(std::string_view name, const std::vector<std::string>& lines,
                       std::size_t* linesAfter = nullptr, Flush flush = Flush::Now);

// Read-modify-write under one exclusive lock: `change` edits the content (missing file: empty, and
// *existed is false) and returns false to leave the file as it was. The new content replaces the old by
// rename, so a crash leaves the old or the new file.
Status updateWholeFile(std::string_view name, const std::function<bool(std::string& content, bool existed)>& change);
Status updateTextLines(std::string_view name, const std::function<bool(std::vector<std::string>& lines)>& change);

}  // namespace vt
