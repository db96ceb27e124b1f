#!/bin/sh
# Runs the store's multi-node stress test with N processes of OPS operations each, REPEAT times, and
# prints the operations per second of each run.  Usage: scripts/store-stress.sh [N] [OPS] [REPEAT] [--lww]
set -e
N=${1:-32}; OPS=${2:-300}; REPEAT=${3:-1}; MODE=${4:-}
DRIVER=${DRIVER:-build/drivers/store_stress}
i=0
while [ "$i" -lt "$REPEAT" ]; do
  dir=$(mktemp -d "${TMPDIR:-/tmp}/vtstress.XXXXXX")
  "$DRIVER" setup "$dir" "$N"
  start=$(date +%s.%N)
  w=1
  while [ "$w" -le "$N" ]; do "$DRIVER" run "$dir" "$w" "$OPS" $MODE >/dev/null & w=$((w + 1)); done
  wait
  end=$(date +%s.%N)
  if "$DRIVER" check "$dir" "$N" >/dev/null 2>"$dir.err"; then result=ok; else result="FAILED ($(tail -1 "$dir.err"))"; fi
  echo "$N processes x $OPS ops: $(echo "$N * $OPS / ($end - $start)" | bc) ops/s, $result"
  rm -rf "$dir" "$dir.err"
  i=$((i + 1))
done
