// Entry point of SETUP.
#include <cstdio>

int main() {
  std::fputs("SETUP is not built yet.\n", stderr);
  return 1;
}
