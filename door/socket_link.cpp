#include "door/socket_link.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace vt {

namespace {

class SocketLink : public LinkPort {
 public:
  explicit SocketLink(int fd) : LinkPort(Options{fd, fd, true, false}) {
    // Output leaves in blocks already; Nagle's delay would only hold back the echo of a key.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~SocketLink() override { close(); }
};

}  // namespace

std::unique_ptr<LinkPort> openSocketLink(int fd, std::string* error) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    *error = "DOOR32.SYS names socket " + std::to_string(fd) + ", which is not an open descriptor";
    return nullptr;
  }
  if (!S_ISSOCK(st.st_mode)) {
    *error = "DOOR32.SYS names socket " + std::to_string(fd) + ", which is not a socket";
    return nullptr;
  }
  return std::make_unique<SocketLink>(fd);
}

}  // namespace vt
