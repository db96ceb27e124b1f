#include "door/stdio_link.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace vt {

namespace {

bool isSocket(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

// A connected TCP socket: a client that speaks telnet (a BBS's own socket, or a pair from a program
// such as a BBS that passes the caller on, is no such thing).
bool isTcpSocket(int fd) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return false;
  int type = 0;
  socklen_t typeLen = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLen) != 0 || type != SOCK_STREAM) return false;
  return addr.ss_family == AF_INET || addr.ss_family == AF_INET6;
}

class StdioLink : public LinkPort {
 public:
  StdioLink(int inFd, int outFd) : LinkPort(Options{inFd, outFd, isTcpSocket(inFd), false}) {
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

  void negotiate() {
    // IAC WILL ECHO, IAC WILL SUPPRESS-GO-AHEAD, IAC DO SUPPRESS-GO-AHEAD: character at a time, the
    // door echoing (a client left in line mode echoes twice and holds back the terminal's answers).
    if (options().telnet) sendCommand("\xff\xfb\x01\xff\xfb\x03\xff\xfd\x03");
  }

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

std::unique_ptr<LinkPort> openStdioLink(int inFd, int outFd) {
  auto link = std::make_unique<StdioLink>(inFd, outFd);
  link->negotiate();
  return link;
}

}  // namespace vt
