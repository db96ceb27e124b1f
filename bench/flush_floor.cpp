// The floor beside the store stress figures: how many flushed writes a second the disk under <dir>
// takes from N processes at once, each rewriting a small record of its own file and flushing it, the
// least a durable store operation costs there. None of the game's code runs.
//   flush_floor <dir> <processes> <writes per process>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: flush_floor <dir> <processes> <writes per process>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int processes = std::atoi(argv[2]);
  const int writes = std::atoi(argv[3]);
  if (processes < 1 || writes < 1) return 2;
  const auto start = std::chrono::steady_clock::now();
  for (int p = 0; p < processes; ++p) {
    if (::fork() != 0) continue;
    const std::string name = dir + "/flush-floor-" + std::to_string(p);
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) ::_exit(1);
    char record[64] = {};
    for (int i = 0; i < writes; ++i) {
      record[0] = static_cast<char>(i);
      if (::pwrite(fd, record, sizeof record, (i % 16) * 64) != static_cast<ssize_t>(sizeof record)) ::_exit(1);
      if (::fsync(fd) != 0) ::_exit(1);
    }
    ::close(fd);
    ::unlink(name.c_str());
    ::_exit(0);
  }
  int failed = 0;
  for (int p = 0; p < processes; ++p) {
    int status = 0;
    if (::wait(&status) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d processes x %d flushed writes: %.0f flushes/s%s\n", processes, writes,
              processes * writes / seconds, failed ? ", FAILED" : "");
  return failed ? 1 : 0;
}
