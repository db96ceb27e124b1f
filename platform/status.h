// Errors as values: a DOS/Pascal runtime error number plus the operation and file it concerns.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// The classic runtime's error numbers, kept because exit codes and on-screen messages use them.
enum DosError : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kNotEnoughMemory = 8,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kFileNotOpen = 103,
  kInvalidNumericFormat = 106,
};

struct Status {
  int code = kOk;     // DosError number; 0 means success
  std::string op;     // what was being done ("open", "read", "rename", ...)
  std::string file;   // the file it was done to

  bool ok() const { return code == kOk; }
  explicit operator bool() const { return ok(); }
  // "I/O error 2 (file not found) on open of Player.dta"
  std::string text() const;

  static Status error(int code, std::string_view op, std::string_view file);
  // The one place an errno becomes a Status.
  static Status fromErrno(int err, std::string_view op, std::string_view file);
};

// DOS error number for an errno value (ENOENT 2, ENOTDIR 3, EMFILE 4, EACCES 5, ENOMEM 8, ENOSPC 101, ...).
int dosErrorFromErrno(int err);
// Short English name of a DOS error number.
const char* dosErrorName(int code);

}  // namespace vt
