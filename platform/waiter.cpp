/*
 * Keeps a poll()-backed object and an optional override pointer that waiter() reads at each call,
 * so a newly installed one serves the next lookup.
 */
#include "platform/waiter.h"

#include <cerrno>

namespace vt {

namespace {

class PollWaiter : public Waiter {
 public:
  int waitReady(pollfd* fds, nfds_t count, int timeoutMs) override {
    int r = ::poll(fds, count, timeoutMs);
    if (r < 0 && errno == EINTR) return -1;
    return r;
  }
};

PollWaiter gPollWaiter;
Waiter* gWaiter = nullptr;

}  // namespace

Waiter& waiter() { return gWaiter ? *gWaiter : gPollWaiter; }
void setWaiter(Waiter* w) { gWaiter = w; }

}  // namespace vt
