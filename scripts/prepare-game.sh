#!/usr/bin/env bash
# Prepares a game directory for a local game: the shipped files, a node configuration for a local run
# and, the first time, a new universe.
#   scripts/prepare-game.sh [build dir] [game dir] [sysop's name]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build}
game=${2:-game}
sysop=${3:-Sysop}
case $build in /*) ;; *) build=$here/$build ;; esac

mkdir -p "$game"

# A file of the game directory under any letter case (the game finds DOS names regardless of case).
has_file() { find "$game" -maxdepth 1 -type f -iname "$1" -print -quit | grep -q .; }

# Shipped files: those the game directory lacks. Files the game has changed are never overwritten.
shopt -s nullglob
for f in "$here"/assets/*; do
  [ -f "$f" ] || continue
  has_file "$(basename "$f")" || cp "$f" "$game"/
done

# Node configuration for a local run: no serial port, the drop file (unused locally) in the game
# directory, 60 minutes a visit, RTS and CTS on.
if ! has_file Vt4471.CFG; then
  printf '%s\r\n' "" 0 0 "$sysop" "Local Game" . DORINFO1.DEF 7 8 5 "0 60" "0 0" 1 1 "" > "$game/Vt4471.CFG"
  echo "prepare-game: wrote $game/Vt4471.CFG for a local game"
fi

# The universe, the first time: Worldgen creates it in the game directory.
if ! has_file Galaxy.dta && [ -x "$build/Worldgen" ]; then
  log=$(mktemp)
  if (cd "$game" && "$build/Worldgen" $sysop </dev/null >"$log" 2>&1); then
    echo "prepare-game: created a new universe in $game"
  elif grep -q "not built yet" "$log"; then
    :  # no universe-creation program yet: play goes on without one
  else
    cat "$log" >&2
    rm -f "$log"
    echo "prepare-game: Worldgen failed; the universe was not created" >&2
    exit 1
  fi
  rm -f "$log"
fi
