#!/usr/bin/env bash
# Installs the Debian packages that building and testing the game need and the machine lacks. Run by
# `make test`, `make asan-test` and the CI. As root it installs them with apt-get; otherwise it prints
# the command to run and stops. The programs alone (`make play`) need only the compiler and CMake.
#   scripts/install-deps.sh
set -euo pipefail

# The compiler and CMake; GoogleTest, Google Benchmark and libvterm for the tests and benchmarks;
# socat and the telnet client for the test of the README's telnet recipe.
packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev socat telnet)

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: not a Debian system; make sure these (or your system's equivalents) are installed:" >&2
  echo "  ${packages[*]}" >&2
  exit 0
fi

missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: the tests need packages this machine lacks: ${missing[*]}" >&2
  echo "install-deps: install them as root, then run the command again:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -y
apt-get install -y --no-install-recommends "${missing[@]}"
