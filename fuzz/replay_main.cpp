// Runs a fuzz target without libFuzzer: over every file of a seed directory (or single files), then over
// a fixed number of pseudo-random mutations of those seeds. The mutations come from a fixed seed, so a
// failure repeats on every run; the failing input is written to the current directory before the
// target runs, ready to be replayed alone or added to the seeds.
//
//   replay_<target> <seed directory or file>... [--mutations N]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return n ? static_cast<std::size_t>(next() % n) : 0; }

  // A few edits of one seed, sometimes spliced with another.
  Bytes mutate(const std::vector<Bytes>& seeds) {
    Bytes b = seeds[below(seeds.size())];
    int edits = 1 + static_cast<int>(below(6));
    for (int i = 0; i < edits; ++i) edit(b, seeds);
    if (b.size() > 4096) b.resize(4096);
    return b;
  }

 private:
  // Bytes that steer the game's parsers: separators, line ends, escapes, digits, signs, telnet IAC.
  static constexpr uint8_t kInteresting[] = {0,   1,   '\r', '\n', 0x1A, 0x1B, '[',  ';',  '0', '9', '-', ' ',
                                             'm', 'M', 0x0E, 0xFE, 0xFF, 0x7F, 0x80, 171,  172, ',', '.', 'E'};

  uint8_t anyByte() {
    return below(2) ? static_cast<uint8_t>(next()) : kInteresting[below(sizeof kInteresting)];
  }

  void edit(Bytes& b, const std::vector<Bytes>& seeds) {
    switch (below(8)) {
      case 0:  // flip a bit
        if (!b.empty()) b[below(b.size())] ^= static_cast<uint8_t>(1u << below(8));
        break;
      case 1:  // overwrite a byte
        if (!b.empty()) b[below(b.size())] = anyByte();
        break;
      case 2:  // insert a few bytes
        for (std::size_t n = 1 + below(4); n > 0; --n) b.insert(b.begin() + static_cast<long>(below(b.size() + 1)), anyByte());
        break;
      case 3:  // delete a run
        if (!b.empty()) {
          std::size_t at = below(b.size());
          std::size_t n = std::min<std::size_t>(1 + below(16), b.size() - at);
          b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        }
        break;
      case 4:  // repeat a run
        if (!b.empty()) {
          std::size_t at = below(b.size());
          std::size_t n = std::min<std::size_t>(1 + below(64), b.size() - at);
          Bytes run(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
          for (std::size_t k = 1 + below(8); k > 0; --k)
            b.insert(b.begin() + static_cast<long>(at), run.begin(), run.end());
        }
        break;
      case 5: {  // splice in part of another seed
        const Bytes& o = seeds[below(seeds.size())];
        if (o.empty()) break;
        std::size_t from = below(o.size());
        std::size_t n = 1 + below(o.size() - from);
        b.insert(b.begin() + static_cast<long>(below(b.size() + 1)), o.begin() + static_cast<long>(from),
                 o.begin() + static_cast<long>(from + n));
        break;
      }
      case 6:  // cut the end off
        b.resize(below(b.size() + 1));
        break;
      default: {  // write a decimal number, often an extreme one
        static const char* const kNumbers[] = {"0", "-1", "255", "256", "32767", "32768", "65535", "65536",
                                               "2147483647", "-2147483648", "99999999999999999999", "1e308"};
        std::string s = below(2) ? std::to_string(static_cast<int64_t>(next()) >> below(64))
                                 : kNumbers[below(std::size(kNumbers))];
        std::size_t at = below(b.size() + 1);
        b.insert(b.begin() + static_cast<long>(at), s.begin(), s.end());
        break;
      }
    }
  }

  uint64_t state_;
};

Bytes readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(const Bytes& b) {
  // A copy of exactly the input's size, so that a read past its end is caught by the sanitizers.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[b.size() ? b.size() : 1]);
  if (!b.empty()) std::memcpy(copy.get(), b.data(), b.size());
  LLVMFuzzerTestOneInput(copy.get(), b.size());
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 0;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
      mutations = std::strtol(argv[++i], nullptr, 10);
    } else if (fs::is_directory(argv[i])) {
      for (const auto& e : fs::directory_iterator(argv[i]))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.emplace_back(argv[i]);
    }
  }
  std::sort(files.begin(), files.end());

  std::vector<Bytes> seeds;
  for (const auto& f : files) {
    seeds.push_back(readFile(f));
    run(seeds.back());
  }
  if (seeds.empty()) seeds.emplace_back();

  Mutator m(4471);
  // Each input is on disk while it runs: when the target crashes, the file holds the input that did it.
  // Written in place through one open descriptor (a file truncated to nothing and closed again would be
  // flushed to disk every time).
  const char* crashFile = "replay-last-input";
  int fd = mutations > 0 ? ::open(crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
  for (long i = 0; i < mutations; ++i) {
    Bytes b = m.mutate(seeds);
    if (fd >= 0 && (::pwrite(fd, b.data(), b.size(), 0) < 0 || ::ftruncate(fd, static_cast<off_t>(b.size())) != 0)) {
      ::close(fd);
      fd = -1;
    }
    run(b);
  }
  if (fd >= 0) {
    ::close(fd);
    std::remove(crashFile);
  }
  std::printf("%zu seeds and %ld mutations ran\n", files.size(), mutations);
  return 0;
}
