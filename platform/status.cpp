/*
 * Folds errno values into the small set of DOS error numbers and words them for messages.
 * fromErrno maps the number and passes it to error, which copies the operation and file names, so
 * a Status can outlive the strings it was made from.
 */
#include "platform/status.h"

#include <cerrno>

namespace vt {

// Many values share one number, so the errno cannot be recovered from a Status. EEXIST and EROFS
// both give 5, and an errno not listed, such as EIO, gives 100.
int dosErrorFromErrno(int err) {
  switch (err) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST: return kAccessDenied;
    case ENOMEM: return kNotEnoughMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskWriteError;
    case EBADF: return kFileNotOpen;
    default: return kDiskReadError;
  }
}

// Returns string literals, which the caller must not free.
const char* dosErrorName(int code) {
  switch (code) {
    case kOk: return "no error";
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "file access denied";
    case kNotEnoughMemory: return "not enough memory";
    case kDiskReadError: return "disk read error";
    case kDiskWriteError: return "disk write error";
    case kFileNotOpen: return "file not open";
    case kInvalidNumericFormat: return "invalid numeric format";
    default: return "I/O error";
  }
}

// Empty parts are left out: code 5 with op "lock" and no file reads "I/O error 5 (file access
// denied) on lock".
std::string Status::text() const {
  std::string s = "I/O error " + std::to_string(code) + " (" + dosErrorName(code) + ")";
  if (!op.empty()) s += " on " + op;
  if (!file.empty()) s += " of " + file;
  return s;
}

Status Status::error(int code, std::string_view op, std::string_view file) {
  return Status{code, std::string(op), std::string(file)};
}

Status Status::fromErrno(int err, std::string_view op, std::string_view file) {
  return error(dosErrorFromErrno(err), op, file);
}

}  // namespace vt
