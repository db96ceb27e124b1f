// A disk that is full: files open, reads work, every write and every rewrite fails.
#pragma once

#include <memory>

#include "platform/env.h"

namespace vt::testing {

// Wraps another environment and passes on whatever it does not override, so code under test can
// read real files and fails only when it saves.
class FullDiskEnv : public ForwardingEnv {
 public:
  explicit FullDiskEnv(Env* e) : ForwardingEnv(e) {}

  Status openFile(std::string_view n, const OpenOptions& o, std::unique_ptr<File>* out) override {
    std::unique_ptr<File> f;
    // A failed open is reported as it is, and the caller's pointer is left alone.
    if (Status s = target()->openFile(n, o, &f); !s) return s;
    *out = std::make_unique<FullFile>(std::move(f));
    return {};
  }
  // A rewrite replaces the file by name without going through an open File, so it has to be
  // refused separately.
  Status replaceFile(std::string_view n, std::string_view) override {
    return Status::error(kDiskWriteError, "write", n);
  }

 private:
  // Owns the real file and refuses writeAt() alone; truncate() still changes the file underneath.
  class FullFile : public File {
   public:
    explicit FullFile(std::unique_ptr<File> f) : f_(std::move(f)) {}
    Status readAt(uint64_t o, void* b, std::size_t n, std::size_t* got) override { return f_->readAt(o, b, n, got); }
    Status writeAt(uint64_t, const void*, std::size_t) override {
      return Status::error(kDiskWriteError, "write", f_->name());
    }
    Status size(uint64_t* out) override { return f_->size(out); }
    Status truncate(uint64_t length) override { return f_->truncate(length); }
    Status sync() override { return f_->sync(); }
    const std::string& name() const override { return f_->name(); }

   private:
    std::unique_ptr<File> f_;
  };
};

}  // namespace vt::testing
