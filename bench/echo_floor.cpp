// The floor beside the door in the idle-node benchmark: the least any program on a caller's
// pseudo-terminal costs. Like the door it puts its terminal in raw mode; then it sleeps in read() and
// sends every byte straight back.
#include <termios.h>
#include <unistd.h>

int main() {
  termios t{};
  if (::tcgetattr(0, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(0, TCSANOW, &t);
  }
  char buf[256];
  for (;;) {
    ssize_t n = ::read(0, buf, sizeof buf);
    if (n <= 0) return 0;  // hang-up
    if (::write(1, buf, static_cast<size_t>(n)) != n) return 1;
  }
}
