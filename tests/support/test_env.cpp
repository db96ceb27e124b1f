/*
 * Gives a test its own temporary directory and a clock that moves only by request. The constructor
 * installs the object as the process-wide Env and the destructor clears that again, so two must
 * not overlap.
 */
#include "support/test_env.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vt::testing {


std::string makeTempDir(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the name it chose over the X's, which makes tmpl the result.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

void removeTree(const std::string& dir) {
  // With an error code remove_all reports failure without throwing, which matters because a
  // destructor calls this.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

detail::RealDirEnv::RealDirEnv() : dir(makeTempDir()), real(newPosixEnv(dir)) {}

// RealDirEnv is the first base, so the directory and real exist before ForwardingEnv is given the
// pointer.
TestEnv::TestEnv() : ForwardingEnv(real.get()) {
  clock_.year = 2026;
  clock_.month = 12;
  clock_.day = 16;
  clock_.hour = 10;
  clock_.dayOfWeek = 3;
  setEnv(this);
}

TestEnv::~TestEnv() {
  setEnv(nullptr);
  removeTree(dir());
}

void TestEnv::advanceMs(int64_t ms) {
  mono_ += ms;
  // Carries upward from milliseconds: 10:00:59.50 plus 750 gives a total of 1250, so hundredths
  // become 25, second 60 wraps to 0 and the minute becomes 1.
  int64_t total = clock_.hundredths * 10 + ms;
  clock_.hundredths = 0;
  int64_t seconds = clock_.second + total / 1000;
  clock_.hundredths = static_cast<int>((total % 1000) / 10);
  int64_t minutes = clock_.minute + seconds / 60;
  clock_.second = static_cast<int>(seconds % 60);
  int64_t hours = clock_.hour + minutes / 60;
  clock_.minute = static_cast<int>(minutes % 60);
  clock_.hour = static_cast<int>(hours % 24);
  // Day roll-over is left to tests that set the date themselves.
}

void TestEnv::sleepMs(int ms) {
  if (ms > 0) advanceMs(ms);
}

void TestEnv::writeFile(const std::string& name, const std::string& content) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out << content;
}

std::string TestEnv::readFile(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TestEnv::exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

}  // namespace vt::testing
