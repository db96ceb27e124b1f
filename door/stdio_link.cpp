#include "door/stdio_link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace vt {

namespace {

bool isSocket(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

class StdioLink : public LinkPort {
 public:
  StdioLink(int inFd, int outFd) : LinkPort(Options{inFd, outFd, false, false}) {
    if (::isatty(inFd) && ::tcgetattr(inFd, &savedTermios_) == 0) {
      termiosSaved_ = true;
      termios raw = savedTermios_;
      ::cfmakeraw(&raw);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      ::tcsetattr(inFd, TCSANOW, &raw);
    }
    // Sockets are used with MSG_DONTWAIT instead, leaving their flags alone.
    for (int i = 0; i < 2; ++i) {
      int fd = i == 0 ? inFd : outFd;
      if (isSocket(fd)) continue;
      savedFlags_[i] = ::fcntl(fd, F_GETFL);
      if (savedFlags_[i] >= 0) ::fcntl(fd, F_SETFL, savedFlags_[i] | O_NONBLOCK);
    }
  }
  ~StdioLink() override { close(); }

 protected:
  void restore() override {
    if (termiosSaved_) ::tcsetattr(options().inFd, TCSADRAIN, &savedTermios_);
    // Both descriptors often share one open file: restore in reverse order so the first's flags win.
    for (int i = 1; i >= 0; --i) {
      int fd = i == 0 ? options().inFd : options().outFd;
      if (savedFlags_[i] >= 0) ::fcntl(fd, F_SETFL, savedFlags_[i]);
    }
  }

 private:
  termios savedTermios_{};
  bool termiosSaved_ = false;
  int savedFlags_[2] = {-1, -1};
};

}  // namespace

std::unique_ptr<LinkPort> openStdioLink(int inFd, int outFd) { return std::make_unique<StdioLink>(inFd, outFd); }

}  // namespace vt
