#!/usr/bin/env bash
# Every figure `make bench` prints: the micro-benchmarks, idle nodes (the door beside a bare echo
# program), and the store under 1, 8 and 32 processes; the load average before and after, since a
# busy machine moves them all.
#   bench/run.sh [build dir, default build-bench]
# Sizes, from the environment or the make command line:
#   BENCH_MIN_TIME    seconds each micro-benchmark runs at least (0.1)
#   BENCH_FILTER      which micro-benchmarks run (a regular expression, "-" before it for all others); the
#                     default leaves out the scan of a full galaxy, whose caller answers its many "More"
#                     pauses with polling and takes minutes (BENCH_FILTER=. runs it too)
#   BENCH_NODES       idle doors, and as many floors (10, at most 100)
#   BENCH_SECONDS     length of each idle-node window (20)
#   BENCH_GAP         seconds between two keys to one node (4)
#   BENCH_STRESS_OPS  operations of each store stress process (300)
#   BENCH_STRESS_RUNS store stress runs of each size (3), between two floors: a busy host moves both
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build-bench}" && pwd)

echo "load average at the start: $(cat /proc/loadavg)"

echo
echo "== micro-benchmarks"
# Each runs in its own build folder: under ccache's base directory the source paths compiled into them
# (where they find assets/) are relative to it.
for b in "$build"/bench/*_bench; do
  (cd "$build/bench" && "$b" --benchmark_min_time="${BENCH_MIN_TIME:-0.1}" \
    --benchmark_filter="${BENCH_FILTER:--GalaxyScanOfAFullGalaxy}")
done

echo
echo "== idle nodes"
"$here/bench/idle_nodes.py" "$build" --nodes "${BENCH_NODES:-10}" --seconds "${BENCH_SECONDS:-20}" \
  --gap "${BENCH_GAP:-4}"

echo
echo "== the store under several nodes"
# Flushes cost what they cost on a disk only: on a tmpfs /tmp the stress runs under the build directory.
stress_tmp=${TMPDIR:-/tmp}
[ "$(stat -f -c %T "$stress_tmp")" != tmpfs ] || stress_tmp=$build
# Whether a rewrite's flush may wait until after its lock depends on the filesystem's journal
# (platform/rename_order.h); the figures move with it, so it is printed with them.
blk=$(readlink "/sys/dev/block/$(stat -c '%Hd:%Ld' "$stress_tmp")" 2>/dev/null || true)
blk=${blk##*/}
mode=$(grep -o 'data=[a-z]*' "/proc/fs/ext4/$blk/options" 2>/dev/null || true)
[ -n "$mode" ] || [ ! -r "/proc/fs/ext4/$blk/options" ] || mode="ext4 without a journal"
echo "in $stress_tmp ($(stat -f -c %T "$stress_tmp")${blk:+, $blk}${mode:+, $mode})"
echo "each size: the floor (as many processes each flushing a small record of its own file, the least a"
echo "lasting change costs on this disk), the store's mix of operations, and the floor again"
for n in 1 8 32; do
  echo "  floor: $("$build/bench/flush_floor" "$stress_tmp" "$n" "${BENCH_STRESS_OPS:-300}")"
  TMPDIR=$stress_tmp DRIVER=$build/drivers/store_stress "$here/scripts/store-stress.sh" "$n" "${BENCH_STRESS_OPS:-300}" \
    "${BENCH_STRESS_RUNS:-3}"
  echo "  floor: $("$build/bench/flush_floor" "$stress_tmp" "$n" "${BENCH_STRESS_OPS:-300}")"
done

echo
echo "load average at the end: $(cat /proc/loadavg)"
