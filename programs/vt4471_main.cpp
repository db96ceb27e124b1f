// Entry point of Vt4471.
#include <cstdio>

int main() {
  std::fputs("Vt4471 is not built yet.\n", stderr);
  return 1;
}
