#!/usr/bin/env bash
# Idle nodes: CPU used by nodes waiting at a menu, and the time from a key reaching the link to its echo
# leaving, with many idle nodes beside. Each node is the prompt driver (the real link and key wait) on
# its own pseudo-terminal, started with /STDIO as a BBS would.
#   bench/idle_nodes.sh [build dir] [nodes] [seconds] [aboard]
# With "aboard" each node waits as a captain aboard his ship, the background events passing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
case $build in /*) ;; *) build=$PWD/$build ;; esac
nodes=${2:-50}
seconds=${3:-60}
aboard=${4:-}
driver=$build/drivers/prompt_driver
[ -x "$driver" ] || { echo "build $driver first (cmake --build $build --target prompt_driver)" >&2; exit 1; }

exec python3 - "$driver" "$nodes" "$seconds" "$here/assets/vt4471.EMU" "$aboard" <<'PY'
import os, pty, select, shutil, signal, statistics, sys, tempfile, time
driver, nodes, seconds, emu = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
mode = ["--aboard"] if sys.argv[5] == "aboard" else ["--idle"]
tick = os.sysconf("SC_CLK_TCK")
work = tempfile.mkdtemp(prefix="vt-idle-")

def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime

def read_until(fd, marker, limit=10.0):
    buf, end = b"", time.monotonic() + limit
    while marker not in buf and time.monotonic() < end:
        r, _, _ = select.select([fd], [], [], 0.5)
        if r:
            try:
                buf += os.read(fd, 4096)
            except OSError:  # the node has ended
                break
    return buf

procs = []
for i in range(nodes):
    d = os.path.join(work, f"node{i}")
    os.mkdir(d)
    shutil.copy(emu, os.path.join(d, "vt4471.EMU"))
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(d)
        os.environ["VT4471_NO_PAINT"] = "1"
        os.execv(driver, [driver, "--stdio", *mode, "--minutes", "600"])
    procs.append((pid, fd))
for pid, fd in procs:
    if b"Idle menu" not in read_until(fd, b"Idle menu"):
        sys.exit(f"node {pid} did not reach its menu: {os.waitpid(pid, os.WNOHANG)}")

start = {pid: cpu_ticks(pid) for pid, _ in procs}
t0 = time.monotonic()
time.sleep(seconds)
elapsed = time.monotonic() - t0
used = [(cpu_ticks(pid) - start[pid]) / tick for pid, _ in procs]
per_node_pct = 100.0 * statistics.mean(used) / elapsed
print(f"{nodes} idle nodes for {elapsed:.0f} s: CPU per node {statistics.mean(used) * 60 / elapsed * 1000:.2f} ms "
      f"per minute ({per_node_pct:.4f}% of a core), busiest node {max(used) * 1000:.0f} ms in total")

pid, fd = procs[0]
lat = []
for _ in range(200):
    t = time.perf_counter()
    os.write(fd, b"X")
    read_until(fd, b"x", 5.0)
    lat.append((time.perf_counter() - t) * 1000)
    time.sleep(0.01)
lat.sort()
print(f"key to echo with {nodes - 1} other idle nodes: median {statistics.median(lat):.3f} ms, "
      f"95th percentile {lat[int(len(lat) * 0.95)]:.3f} ms, worst {lat[-1]:.3f} ms")

for pid, fd in procs:
    os.kill(pid, signal.SIGHUP)
for pid, fd in procs:
    os.waitpid(pid, 0)
    os.close(fd)
shutil.rmtree(work)
PY
