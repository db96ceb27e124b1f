// The one interface between the game and the operating system: game-directory files, clock, sleep and
// random numbers. Tests install their own Env (or a ForwardingEnv that overrides one call) to control
// time, randomness and failures such as a full disk or a lock held elsewhere.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace vt {

struct WallTime {
  int year = 1980, month = 1, day = 1;        // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;       // 24-hour clock
  int hundredths = 0;                         // 0..99
  int dayOfWeek = 0;                          // 0 = Sunday
};

enum class LockMode { None, Shared, Exclusive };

// A lock on a name of the game directory, held until it is destroyed (Env::lockName).
class NameLock {
 public:
  virtual ~NameLock() = default;
};

// An open file of the game directory. A file opened with a lock holds it until it is destroyed.
class File {
 public:
  virtual ~File() = default;
  // Reads up to n bytes at offset; *got is how many arrived (less at end of file).
  virtual Status readAt(uint64_t offset, void* buf, std::size_t n, std::size_t* got) = 0;
  // Writes all n bytes at offset or fails (a full disk is kDiskWriteError).
  virtual Status writeAt(uint64_t offset, const void* buf, std::size_t n) = 0;
  virtual Status size(uint64_t* out) = 0;
  virtual Status truncate(uint64_t length) = 0;
  virtual Status sync() = 0;
  // The flush of a temporary file about to be renamed over a file that a power failure may lose
  // without harm (a free list: a list lost, or read back as zeros, only leaves numbers unissued).
  // While this thread holds a lock the flush waits until it lets go of its last one, on any
  // filesystem, so no other node waits for the disk; the operation still returns only once the new
  // file and its name are on disk.
  virtual Status syncAfterLocks() { return sync(); }
  // Lets go of the file's lock before the file is closed, so that a flush after the last change
  // (sync) holds no other node up. Nothing may be read or written through the file afterwards.
  virtual void unlock() {}
  // The name as the game wrote it.
  virtual const std::string& name() const = 0;
};

// A replacement of a file, written and flushed to disk ahead (Env::prepareReplacement) so that what is
// left to do under the file's lock is a rename. Dropped (its temporary file removed) unless committed.
// Written under the lock (prepared there, or rewritten), it is flushed as replaceFile would flush it.
class PreparedFile {
 public:
  virtual ~PreparedFile() = default;
  // New content for the replacement, flushed again: for a second try after the file changed.
  virtual Status rewrite(std::string_view content) = 0;
  // Renames the replacement over the file; the caller holds the name's exclusive lock. The flush of
  // the directory waits until this thread lets go of its last lock, as for replaceFile.
  virtual Status commit() = 0;
  // Which file the replacement is, as fileId() names it once the commit put it in place; 0 when
  // this Env cannot tell.
  virtual uint64_t fileId() const { return 0; }
};

struct OpenOptions {
  bool write = false;     // open for reading and writing
  bool create = false;    // create when missing (needs write)
  bool truncate = false;  // empty the file after the lock is held
  LockMode lock = LockMode::Shared;
  // A file that only this program makes, under the name as written (a .tmp that lives only under a
  // lock, Player.Que): opened and created under that name, with no search for another spelling of it
  // in the directory, and not kept open.
  bool scratch = false;
};

class Env {
 public:
  virtual ~Env() = default;

  // ---- Game directory. Names are DOS names resolved case-insensitively in the directory. ----
  // The directory the game works in ("." unless a test or tool points elsewhere).
  virtual std::string gameDir() const = 0;
  // Path of the existing file whose name matches regardless of case, else the name as written.
  virtual std::string resolve(std::string_view dosName) const = 0;
  virtual bool fileExists(std::string_view dosName) const = 0;
  // Opens the file, after locking its name unless lock is None (waiting for other nodes); the lock is
  // held until the File is destroyed (or unlocked). Locks live on the name, not on the file, so a file
  // another node replaced by rename while this one waited is simply the file the name now holds.
  virtual Status openFile(std::string_view dosName, const OpenOptions& options,
                          std::unique_ptr<File>* out) = 0;
  // The same lock without opening anything: for an operation that may find the file missing and
  // makes it by replaceFile (the file then never exists half made).
  virtual Status lockName(std::string_view dosName, LockMode mode, std::unique_ptr<NameLock>* out) = 0;
  virtual Status removeFile(std::string_view dosName) = 0;
  virtual Status renameFile(std::string_view from, std::string_view to) = 0;
  // Writes the whole content to a temporary file beside it, flushes it to disk and renames it over
  // the old file: readers see the old or the new content, never a torn one. The caller holds the
  // name's exclusive lock; the flush of the directory that makes the rename last waits until this
  // thread lets go of its last lock, so it holds nobody up.
  virtual Status replaceFile(std::string_view dosName, std::string_view content) = 0;
  // replaceFile in two steps: the new content is written beside the file and flushed now, usually with
  // no lock held, and put in place by PreparedFile::commit under the lock. An Env without its own way
  // writes the content by replaceFile at the commit.
  virtual Status prepareReplacement(std::string_view dosName, std::string_view content,
                                    std::unique_ptr<PreparedFile>* out);
  // Names of the directory's entries.
  virtual std::vector<std::string> listDir() const = 0;
  // Which file the name holds now (its inode): two versions of a file that a rename replaced never
  // share one while both exist. 0 when it is missing or this Env cannot tell.
  virtual uint64_t fileId(std::string_view) const { return 0; }

  // ---- Clock ----
  virtual WallTime now() const = 0;
  // Milliseconds on a clock that never goes backwards.
  virtual int64_t monotonicMs() const = 0;
  virtual void sleepMs(int ms) = 0;

  // ---- Random numbers ----
  // A uniform integer 0..n-1 (0 when n is 0).
  virtual uint32_t random(uint32_t n) = 0;
  // A uniform real in [0, 1).
  virtual double randomReal() = 0;
  virtual void seedRandom(uint64_t seed) = 0;
};

// The real operating system, working in `dir`.
std::unique_ptr<Env> newPosixEnv(std::string dir = ".");

// Forwards every call to another Env: a test overrides just the call it breaks.
class ForwardingEnv : public Env {
 public:
  explicit ForwardingEnv(Env* target) : target_(target) {}
  std::string gameDir() const override { return target_->gameDir(); }
  std::string resolve(std::string_view n) const override { return target_->resolve(n); }
  bool fileExists(std::string_view n) const override { return target_->fileExists(n); }
  Status openFile(std::string_view n, const OpenOptions& o, std::unique_ptr<File>* f) override {
    return target_->openFile(n, o, f);
  }
  Status lockName(std::string_view n, LockMode m, std::unique_ptr<NameLock>* l) override {
    return target_->lockName(n, m, l);
  }
  Status removeFile(std::string_view n) override { return target_->removeFile(n); }
  Status renameFile(std::string_view a, std::string_view b) override { return target_->renameFile(a, b); }
  Status replaceFile(std::string_view n, std::string_view c) override { return target_->replaceFile(n, c); }
  std::vector<std::string> listDir() const override { return target_->listDir(); }
  uint64_t fileId(std::string_view n) const override { return target_->fileId(n); }
  WallTime now() const override { return target_->now(); }
  int64_t monotonicMs() const override { return target_->monotonicMs(); }
  void sleepMs(int ms) override { target_->sleepMs(ms); }
  uint32_t random(uint32_t n) override { return target_->random(n); }
  double randomReal() override { return target_->randomReal(); }
  void seedRandom(uint64_t s) override { target_->seedRandom(s); }

 protected:
  Env* target() const { return target_; }

 private:
  Env* target_;
};

// The process-wide Env. Until one is installed it is the real system in the current directory.
Env& env();
// Installs an Env (not owned); nullptr returns to the real system. Tests install theirs per test.
void setEnv(Env* e);

}  // namespace vt
