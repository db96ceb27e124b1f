// Test environments: a temporary game directory with the real file system, a clock the test sets,
// and a seeded random generator. Installed as the process-wide Env for the life of the object.
#pragma once

#include <string>

#include "platform/env.h"
#include "platform/random.h"

namespace vt::testing {

namespace detail {
struct RealDirEnv {
  RealDirEnv();
  std::string dir;
  std::unique_ptr<Env> real;
};
}  // namespace detail

class TestEnv : private detail::RealDirEnv, public ForwardingEnv {
 public:
  // Creates a fresh temporary directory and installs this Env.
  TestEnv();
  ~TestEnv() override;
  TestEnv(const TestEnv&) = delete;
  TestEnv& operator=(const TestEnv&) = delete;

  const std::string& dir() const { return RealDirEnv::dir; }
  std::string path(const std::string& name) const { return dir() + "/" + name; }

  // Test-controlled clock: starts at 12/16/26 10:00:00.00 and moves only when told (or by sleepMs).
  WallTime now() const override { return clock_; }
  int64_t monotonicMs() const override { return mono_; }
  void sleepMs(int ms) override;
  void setClock(const WallTime& t) { clock_ = t; }
  void advanceMs(int64_t ms);
  WallTime& clock() { return clock_; }

  // The real directory's own two-step replacement (a ForwardingEnv keeps the plain one, so that a test
  // Env that breaks replaceFile breaks prepared replacements too).
  Status prepareReplacement(std::string_view name, std::string_view content,
                            std::unique_ptr<PreparedFile>* out) override {
    return target()->prepareReplacement(name, content, out);
  }

  uint32_t random(uint32_t n) override { return random_.below(n); }
  double randomReal() override { return random_.real(); }
  void seedRandom(uint64_t s) override { random_.seed(s); }

  // File helpers for fixtures.
  void writeFile(const std::string& name, const std::string& content) const;
  std::string readFile(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  WallTime clock_;
  int64_t mono_ = 1'000'000;
  Random random_{4471};
};

// A fresh temporary directory, removed with everything in it when the object goes.
std::string makeTempDir(const std::string& prefix = "vt4471");
void removeTree(const std::string& dir);

}  // namespace vt::testing
