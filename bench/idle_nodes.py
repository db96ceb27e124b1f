#!/usr/bin/env python3
"""Idle nodes: what callers sitting at the main menu and aboard their ships cost, door against floor.

Starts NODES real doors (Vt4471 /STDIO, as a BBS starts them, one new player each) and NODES copies of a
bare echo program (the floor), each on its own pseudo-terminal, all at once. For the main menu and then
aboard (boarded with "B") it measures every process over two windows:
  quiet  - nobody types: the cost of waiting;
  keys   - every node gets a key every GAP seconds, door and floor in turn, so both carry the same load;
           the key echo is the time from writing a key to the first byte back.
CPU is the kernel's nanoseconds on CPU (/proc/<pid>/task/*/schedstat), wake-ups its context switches
(voluntary and not), both summed over the nodes and shown per node.

  bench/idle_nodes.py [build dir] [--nodes N] [--seconds S] [--gap G]
"""
import argparse, os, pty, re, select, shutil, signal, statistics, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ESCAPES = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
# The terminal's answers at login. Both cursor reports the same: a code page 437 BBS terminal.
POSITION_REQUEST, POSITION_REPLY = b"\x1b[6n", b"\x1b[1;1R"


class Node:
    """One program on its own pseudo-terminal, with what it has shown since the last look."""

    def __init__(self, argv, cwd):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(cwd)
                os.execv(argv[0], argv)
            finally:
                os._exit(127)
        self.screen = b""

    def pump(self):
        """Reads what is there without waiting; answers cursor requests and "Press [ENTER]" pauses (the
        first visit's news, a tax fine) so a door never waits on them."""
        while select.select([self.fd], [], [], 0)[0]:
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                raise SystemExit(f"node {self.pid} hung up: {os.waitpid(self.pid, os.WNOHANG)}")
            for _ in range(data.count(POSITION_REQUEST)):
                os.write(self.fd, POSITION_REPLY)
            self.screen = (self.screen + data)[-8192:]
            if b"Press [ENTER]" in ESCAPES.sub(b"", self.screen):
                self.screen = b""
                os.write(self.fd, b"\r")

    def sees(self, text):
        return text.encode() in ESCAPES.sub(b"", self.screen)

    def counters(self):
        """(ns on CPU, context switches), summed over the process's threads."""
        ns = switches = 0
        for task in os.listdir(f"/proc/{self.pid}/task"):
            with open(f"/proc/{self.pid}/task/{task}/schedstat") as f:
                ns += int(f.read().split()[0])
            with open(f"/proc/{self.pid}/task/{task}/status") as f:
                switches += sum(int(l.split()[1]) for l in f if "ctxt_switches:" in l)
        return ns, switches


def pump_all(nodes, seconds):
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return
        ready = select.select([n.fd for n in nodes], [], [], left)[0]
        for n in nodes:
            if n.fd in ready:
                n.pump()


def wait_for(nodes, text):
    end = time.monotonic() + 60 + len(nodes)  # many nodes logging in at once on a busy machine
    waiting = list(nodes)
    while waiting:
        if time.monotonic() > end:
            raise SystemExit(f"{len(waiting)} doors never showed {text!r}; one shows:\n"
                             + ESCAPES.sub(b"", waiting[0].screen)[-600:].decode("cp437"))
        pump_all(nodes, 0.2)
        waiting = [n for n in waiting if not n.sees(text)]


def key_echo_ms(node, key):
    """Writes one key and waits for the first byte back; what else comes is read later."""
    node.pump()  # what the node showed before belongs to no key
    start = time.perf_counter()
    os.write(node.fd, key)
    if not select.select([node.fd], [], [], 5.0)[0]:
        return None
    took = (time.perf_counter() - start) * 1000.0
    node.pump()
    return took


def window(doors, floors, seconds, key=None, gap=0.0):
    """Per program ("door", "floor"): % of a core and wake-ups a second per node, and the key echoes in
    ms (None for a key never echoed). With a key, every node gets it each `gap` seconds, door 1, floor 1,
    door 2, floor 2 and so on."""
    groups = {"door": doors, "floor": floors}
    before = {n.pid: n.counters() for n in doors + floors}
    echoes = {name: [] for name in groups}
    start = time.monotonic()
    if key:
        order = [p for d, f in zip(doors, floors) for p in (("door", d), ("floor", f))]
        step, i = gap / len(order), 0
        while i * step < seconds:
            pump_all(doors + floors, start + i * step - time.monotonic())
            name, node = order[i % len(order)]
            echoes[name].append(key_echo_ms(node, key))
            i += 1
    pump_all(doors + floors, start + seconds - time.monotonic())
    elapsed = time.monotonic() - start
    figures = {}
    for name, group in groups.items():
        used = [tuple(a - b for a, b in zip(n.counters(), before[n.pid])) for n in group]
        cpu_s, wakes = sum(u[0] for u in used) / 1e9, sum(u[1] for u in used)
        figures[name] = (100.0 * cpu_s / elapsed / len(group), wakes / elapsed / len(group), echoes[name])
    return figures


def show(place, quiet, keyed):
    for name in ("door", "floor"):
        q, k = quiet[name], keyed[name]
        got = sorted(ms for ms in k[2] if ms is not None)
        missed = len(k[2]) - len(got)
        echo = (f"{statistics.median(got):8.3f} ms {got[int(len(got) * 0.9)]:8.3f} ms {len(got):5d}"
                if got else f"{'-':>11} {'-':>11} {0:5d}")
        print(f"{place:10} {name:6} {q[0]:9.4f} {q[1]:8.2f}   {k[0]:9.4f} {k[1]:8.2f} {echo}"
              + (f"  ({missed} keys never echoed)" if missed else ""), flush=True)


def hang_up(nodes):
    """Drops every line; a node still there after ten seconds is killed."""
    for n in nodes:
        os.kill(n.pid, signal.SIGHUP)
    end = time.monotonic() + 10
    for n in nodes:
        while os.waitpid(n.pid, os.WNOHANG)[0] == 0:
            if time.monotonic() > end:
                os.kill(n.pid, signal.SIGKILL)
                os.waitpid(n.pid, 0)
                break
            time.sleep(0.05)
        os.close(n.fd)


def make_game(build, game):
    """The shipped files, a node configuration for local nodes and a universe made from a fixed seed."""
    assets = os.path.join(HERE, "assets")
    for f in os.listdir(assets):
        if os.path.isfile(os.path.join(assets, f)):
            shutil.copy(os.path.join(assets, f), game)
    lines = ["", "0", "0", "Pat Sysop", "Bench BBS", ".", "DORINFO1.DEF", "7", "8", "5", "0 60", "0 0", "1", "1", ""]
    with open(os.path.join(game, "Vt4471.CFG"), "w", newline="") as f:
        f.write("".join(l + "\r\n" for l in lines))
    subprocess.run([os.path.join(build, "Worldgen"), "--seed", "4471", "Pat", "Sysop"], cwd=game, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default=os.path.join(HERE, "build-bench"))
    ap.add_argument("--nodes", type=int, default=10, help="doors, and as many floors (at most 100)")
    ap.add_argument("--seconds", type=float, default=20, help="length of each window")
    ap.add_argument("--gap", type=float, default=4, help="seconds between two keys to one node")
    a = ap.parse_args()
    if not 1 <= a.nodes <= 100 or a.seconds <= 0 or a.gap <= 0:
        ap.error("from 1 to 100 nodes (the players a universe holds), and windows and gaps above 0 s")
    build = os.path.abspath(a.build)
    door, floor = os.path.join(build, "Vt4471"), os.path.join(build, "bench", "echo_floor")
    for p in (door, floor, os.path.join(build, "Worldgen")):
        if not os.access(p, os.X_OK):
            sys.exit(f"{p} is not built (make bench builds it)")

    game = tempfile.mkdtemp(prefix="vt-idle-", dir=build)
    doors, floors = [], []
    try:
        make_game(build, game)
        doors = [Node([door, "/STDIO", "Bench", f"Node{i}"], game) for i in range(1, a.nodes + 1)]
        floors = [Node([floor], game) for _ in range(a.nodes)]
        wait_for(doors, "Who is Requesting a Starship ?")
        for d in doors:
            os.write(d.fd, b"\r")
        wait_for(doors, "What Will You Name Your Ship ?")
        for i, d in enumerate(doors, 1):
            os.write(d.fd, f"Bench {i}\r".encode())
        wait_for(doors, "ANSI SOUND??")
        for d in doors:
            os.write(d.fd, b"n")
        wait_for(doors, "Selection? =>")

        print(f"{a.nodes} doors (Vt4471 /STDIO) and {a.nodes} floors (echo_floor), one pseudo-terminal each;")
        print(f"per node: quiet {a.seconds:g} s, then a key every {a.gap:g} s for {a.seconds:g} s")
        print(f"{'':17} {'quiet':>18}   {'with keys':>18} {'key echo':^23}".rstrip())
        print(f"{'':17} {'% core':>9} {'wakes/s':>8}   {'% core':>9} {'wakes/s':>8} "
              f"{'median':>11} {'p90':>11} {'keys':>5}")
        # "U" at the main menu switches the ANSI sound and shows the menu again; Enter aboard clears
        # the message lines. Each answers at once and leaves the node where it was.
        both = (doors, floors, a.seconds)
        show("main menu", window(*both), window(*both, b"U", a.gap))
        for d in doors:
            d.screen = b""
            os.write(d.fd, b"B")
        wait_for(doors, "<Navigation>")
        show("aboard", window(*both), window(*both, b"\r", a.gap))
    finally:
        hang_up(doors + floors)
        shutil.rmtree(game)


if __name__ == "__main__":
    main()
