// Entry point of VtEvent.
#include <cstdio>

int main() {
  std::fputs("VtEvent is not built yet.\n", stderr);
  return 1;
}
