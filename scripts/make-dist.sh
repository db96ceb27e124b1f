#!/usr/bin/env bash
# Gathers what SETUP installs into one directory: the programs of a build and the shipped files of
# assets/, with a node configuration for a local game. Run SETUP from that directory and install from it.
#   scripts/make-dist.sh [build dir] [dist dir]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build}
dist=${2:-$build/dist}
case $build in /*) ;; *) build=$here/$build ;; esac

mkdir -p "$dist"
for prog in Vt4471 VtEvent Worldgen SETUP; do
  cp "$build/$prog" "$dist/"
done
for f in "$here"/assets/*; do
  [ -f "$f" ] && cp "$f" "$dist/"
done
# Node 0 for a local game: no serial port, the drop file in the game directory, 60 minutes a visit.
printf '%s\r\n' "" 0 0 "Pat Sysop" "Local Game" . DORINFO1.DEF 7 8 5 "0 60" "0 0" 1 1 "" > "$dist/Vt4471.CFG"
echo "make-dist: $dist holds the files to install"
