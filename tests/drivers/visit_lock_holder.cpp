// Holds the visit lock of the current directory until its standard input closes, as a node's visit
// (or, with "exclusive", a Worldgen run) does. Prints "held" once it has the lock, "busy" otherwise.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/visit_lock.h"

int main(int argc, char** argv) {
  bool exclusive = argc > 1 && std::strcmp(argv[1], "exclusive") == 0;
  vt::VisitLock lock;
  vt::Status s;
  if (exclusive) {
    vt::VisitLockHolder holder;
    s = vt::tryHoldUniverseLock(&lock, &holder);
  } else {
    s = vt::holdVisitLock(&lock, 10000);
  }
  std::puts(s ? "held" : "busy");
  std::fflush(stdout);
  if (!s) return 1;
  char c;
  while (::read(0, &c, 1) > 0) {
  }
  return 0;
}
