// Shared pieces of the fuzz targets: a game directory of its own with a clock that stands still and
// sleeps that return at once (tunes and pauses cost nothing), and a reader that cuts one input into
// the several values a target needs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <stdlib.h>

#include "platform/env.h"

namespace vt::fuzz {

namespace detail {
// Made before the ForwardingEnv base so that it has a target to forward to.
struct FuzzDir {
  FuzzDir() {
    // In memory when the system offers it: the game flushes every rewrite to disk, and a disk's flush
    // would make the file-writing targets a hundred times slower.
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "vt4471-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    real = newPosixEnv(dir);
  }
  std::string dir;
  std::unique_ptr<Env> real;
};
}  // namespace detail

class FuzzEnv : private detail::FuzzDir, public ForwardingEnv {
 public:
  FuzzEnv() : ForwardingEnv(real.get()) {
    clock_.year = 2026, clock_.month = 12, clock_.day = 16, clock_.hour = 10, clock_.dayOfWeek = 3;
  }
  WallTime now() const override { return clock_; }
  int64_t monotonicMs() const override { return mono_; }
  void sleepMs(int ms) override { mono_ += ms > 0 ? ms : 0; }
  uint32_t random(uint32_t n) override { return n ? static_cast<uint32_t>(next() % n) : 0; }
  double randomReal() override { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
  void seedRandom(uint64_t s) override { state_ = s; }

  // Empties the game directory and restarts clock and random numbers, so that every input runs alike.
  void reset() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      std::filesystem::remove_all(entry.path(), ec);
    mono_ = 1'000'000;
    state_ = 4471;
  }
  // Writes a file of the game directory directly (the fixture, not the game, writes it). A name the
  // file system refuses (a NUL, a directory) leaves the file out.
  bool put(const std::string& name, std::string_view content) {
    std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f) return false;
    if (!content.empty()) std::fwrite(content.data(), 1, content.size(), f);
    return std::fclose(f) == 0;
  }
  const std::string& path() const { return dir; }

  // The one FuzzEnv of the process, installed as env() and removed with its directory at exit.
  static FuzzEnv& instance() {
    static FuzzEnv* e = [] {
      auto* made = new FuzzEnv();
      setEnv(made);
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(instance().dir, ec);
      });
      return made;
    }();
    return *e;
  }

 private:
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  WallTime clock_;
  int64_t mono_ = 1'000'000;
  uint64_t state_ = 4471;
};

// Takes values from the front of a fuzz input; past its end every value is 0 or empty.
class InputReader {
 public:
  InputReader(const uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  uint8_t byte() {
    if (rest_.empty()) return 0;
    uint8_t b = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }
  int32_t int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  // A small number in lo..hi.
  int inRange(int lo, int hi) { return lo + static_cast<int>(byte() % static_cast<unsigned>(hi - lo + 1)); }
  // The text up to the next separator byte 0xFE (not included), or the rest.
  std::string_view part() {
    std::size_t at = rest_.find('\xFE');
    std::string_view p = rest_.substr(0, at);
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
    return p;
  }
  std::string_view rest() {
    std::string_view r = rest_;
    rest_ = {};
    return r;
  }

 private:
  std::string_view rest_;
};

}  // namespace vt::fuzz
