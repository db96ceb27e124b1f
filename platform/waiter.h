// The one place the game sleeps while it waits for a key: poll() on the caller's link, the local
// keyboard and the hang-up signal, until the next thing that can happen. Tests install a Waiter that
// moves their fake clock instead of sleeping, so a five-minute idle drop takes no real time.
#pragma once

#include <poll.h>

namespace vt {

class Waiter {
 public:
  virtual ~Waiter() = default;
  // Like poll(2): waits at most timeoutMs (negative: no limit) for one of the descriptors to be ready;
  // returns how many are ready, 0 on time-out, -1 when interrupted.
  virtual int waitReady(pollfd* fds, nfds_t count, int timeoutMs) = 0;
};

// The process-wide Waiter; the real poll() until a test installs its own.
Waiter& waiter();
// Installs a Waiter (not owned); nullptr returns to the real poll().
void setWaiter(Waiter* w);

}  // namespace vt
