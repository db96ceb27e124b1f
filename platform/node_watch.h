// Watching a running node from another terminal. A BBS runs its doors on pseudo-terminals and sockets,
// so nobody sits at a node's local screen; instead each remote node listens on a Unix socket in the game
// directory ("Watch<n>.Sck", mode 0600). A watcher of the same user that connects gets the local screen
// (status line included) as terminal bytes, painted like the sysop's own terminal, and what it sends is
// taken as local keys (PC keys: an extended key is a 0 and its scan code).
//
// The caller's game never waits for a watcher: sends are non-blocking, and a watcher that stops reading
// keeps only the frame it has not taken yet; when it drains, it gets the changes since in one paint.
// Nobody watching costs one idle descriptor in the key wait's poll and no wake-ups; no screen is painted
// for nobody.
#pragma once

#include <poll.h>

#include <string>

namespace vt {

constexpr int kMaxWatchers = 8;
// Descriptors the key wait may have to include: the listener and every watcher.
constexpr int kWatchPollFds = kMaxWatchers + 1;

std::string watchSocketName(int node);
// The socket's path in the game directory.
std::string watchSocketPath(int node);

// Listens for watchers of this node. A stale socket left by a killed door is replaced; when another door
// runs as the same node, or the socket cannot be made, nothing listens and the returned line says why
// (it is also logged). Empty when listening. The socket is removed at exit.
std::string startNodeWatch(int node);
// Closes every watcher and the listener and removes the socket (only when it is still this run's).
void stopNodeWatch();
bool nodeWatchListening();
int watcherCount();

// Adds the descriptors the key wait should sleep on (at most `room`); returns how many were added.
int nodeWatchPollFds(pollfd* fds, int room);
// Accepts new watchers, takes their keys and sends pending screen changes; never blocks.
void serveNodeWatch();
// The same after a wait on nodeWatchPollFds' descriptors (`fds`, `count` of them, as poll left them):
// new watchers are accepted only when the wait found one knocking. An idle node wakes every second,
// and a look at a socket nobody knocked on is a system call for nothing.
void serveNodeWatchAfterWait(const pollfd* fds, int count);
// Takes the keys of the watchers there are and sends pending screen changes: between two waits, a new
// watcher is accepted at the next wait.
void serveNodeWatchers();
// Sends the screen's changes to every watcher now / when enough changed or some time passed.
void updateWatchers();
void updateWatchersIfDue();

// ---- The watcher's side: `Vt4471 /WATCH n` ----
// Attaches this terminal to node n of the game directory until the visit ends or the sysop detaches
// with Ctrl-]. Returns the exit code (0, or 1 with a message when it could not attach).
int runWatcher(int node);

}  // namespace vt
