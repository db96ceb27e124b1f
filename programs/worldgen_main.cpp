// Entry point of Worldgen.
#include <cstdio>

int main() {
  std::fputs("Worldgen is not built yet.\n", stderr);
  return 1;
}
