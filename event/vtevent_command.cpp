/*
 * Turns the command line into options and carries out one maintenance run under the service lock.
 * The run takes the lock, then tests that the files open for writing; a failure in either step
 * returns its own exit code before maintenance begins. It then chooses the terminal or plain
 * screen and publishes it through g_screen, because the two sink functions receive only a line of
 * text. The sinks are installed once that screen exists and removed before it is destroyed.
 */
#include "event/vtevent_command.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "door/local_renderer.h"
#include "event/maintenance_run.h"
#include "event/service_screen.h"
#include "platform/console_terminal.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "platform/game_log.h"
#include "platform/local_screen.h"
#include "platform/service_lock.h"
#include "platform/terminal_painter.h"
#include "store/game_tables.h"
#include "store/object_store.h"
#include "store/store_report.h"

namespace vt {

namespace {

constexpr const char* kProbeFile = "VtEvent.$$$";

// The screen of the run, reached by the fatal-error and store-message sinks (plain function pointers).
ServiceScreen* g_screen = nullptr;
// True when the painter did not start; fatalSink then reports on standard error instead of
// drawing.
bool g_plain = true;

// The digits must fill the whole text: empty text, a minus sign, a leading space, "12x" and values
// beyond 64 bits all fail. After a failure *out may still have changed, as "12x" leaves 12 there.
bool parseNumber(std::string_view text, uint64_t* out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool parseWait(std::string_view text, int* seconds) {
  uint64_t scale = 1;
  if (!text.empty() && (text.back() == 'm' || text.back() == 's')) {
    scale = text.back() == 'm' ? 60 : 1;
    text.remove_suffix(1);
  }
  uint64_t n = 0;
  // Dividing the day's limit by the scale keeps the product below in range: with m, n may reach
  // 1440, and "10m" gives 10 * 60 = 600 seconds. A lone "m" fails here, as nothing is left to
  // parse.
  if (!parseNumber(text, &n) || n > 24 * 60 * 60 / scale) return false;
  *seconds = static_cast<int>(n * scale);
  return true;
}

std::string directoryShown() {
  std::error_code ec;
  auto p = std::filesystem::absolute(env().gameDir(), ec);
  // If the path cannot be made absolute, the directory is shown as configured. Normalising can
  // leave a trailing slash, which the loop strips while keeping a bare root "/".
  std::string shown = ec ? env().gameDir() : p.lexically_normal().string();
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

std::string durationText(int seconds) {
  // Only whole minutes are shown as minutes: 600 gives "10 minutes", 90 stays "90 seconds", and 0
  // falls through to "0 seconds".
  if (seconds % 60 == 0 && seconds > 0) return std::to_string(seconds / 60) + (seconds == 60 ? " minute" : " minutes");
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string waitReason(ServiceWait what) {
  switch (what) {
    case ServiceWait::OtherRun: return "another VtEvent to finish its run";
    case ServiceWait::Worldgen: return "Worldgen to finish making a universe";
    default: return "the nodes now playing to end their visits (new callers are asked to come back later)";
  }
}

// A refusal before anything was touched: standard error and the game log.
int refuse(const std::string& text, int code) {
  std::fprintf(stderr, "VtEvent: %s\n", text.c_str());
  logFailure(text);
  return code;
}

// Every file the run may change, when it exists, must open for writing, and the directory must take a
// new file (a missing player file, the news, every rewrite by rename): a run that could only do half
// its work does none of it.
Status checkWritable(std::string* file) {
  std::vector<std::string> names = {"Galaxy.dta", "Vt4471.Nws"};
  for (int k = 1; k <= 7; ++k)
    for (const char* ext : {"dta", "ndx", "del", "Msg"}) names.push_back(kindFileName(static_cast<ObjectKind>(k), ext));
  for (const std::string& name : names) {
    // A missing file is no failure; whether it could be created is answered by the probe below.
    if (!env().fileExists(name)) continue;
    std::unique_ptr<File> f;
    if (Status s = env().openFile(name, {.write = true, .lock = LockMode::None}, &f); !s) {
      *file = name;
      return s;
    }
  }
  std::unique_ptr<File> probe;
  Status s = env().openFile(kProbeFile, {.write = true, .create = true, .lock = LockMode::None}, &probe);
  // Closes the probe before it is removed by name.
  probe.reset();
  if (s) s = env().removeFile(kProbeFile);
  if (!s) *file = "the directory";
  return s;
}

void fatalSink(const std::string& line) {
  logFailure(line);
  if (g_plain) {
    // Pushes out the pending progress text first, so that it precedes the error when both streams
    // reach the same place.
    if (g_screen) g_screen->flush();
    std::fprintf(stderr, "VtEvent: %s\n", line.c_str());
    return;
  }
  if (g_screen) {
    // The run may have left a smaller window; restoring the full screen keeps the message from
    // being confined to it.
    g_screen->setWindow(1, 1, kScreenColumns, kScreenRows);
    g_screen->gotoXY(1, 24);
    g_screen->setColour(12);
    g_screen->write(line);
    g_screen->flush();
  }
  consoleAddExitNote("VtEvent: " + line);
}

void storeLineSink(std::string_view line) {
  if (!g_screen) return;
  g_screen->write(line);
  g_screen->endLine();
}

}  // namespace

bool parseEventCommandLine(const std::vector<std::string>& args, const char* seedText, EventOptions* options,
                           std::string* error) {
  *options = EventOptions{};
  // The variable is read before the arguments, so a later --seed replaces its value. A malformed
  // variable still ends parsing, even when --seed is given.
  if (seedText && *seedText) {
    uint64_t seed = 0;
    if (!parseNumber(seedText, &seed)) {
      *error = std::string(kEventSeedVariable) + " must be a number, not \"" + seedText + "\".";
      return false;
    }
    options->seed = seed;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      options->help = true;
    } else if (a == "--wait" || a == "--seed") {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value.";
        return false;
      }
      // Advances past the value so the loop does not take it for an option; "--wait --seed"
      // therefore fails as a bad time.
      const std::string& v = args[++i];
      uint64_t seed = 0;
      if (a == "--wait" && !parseWait(v, &options->waitSeconds)) {
        *error = "--wait takes seconds (90 or 90s) or minutes (10m), up to a day; not \"" + v + "\".";
        return false;
      }
      if (a == "--seed") {
        if (!parseNumber(v, &seed)) {
          *error = "--seed takes a number, not \"" + v + "\".";
          return false;
        }
        options->seed = seed;
      }
    } else {
      *error = "unknown argument \"" + a + "\".";
      return false;
    }
  }
  return true;
}

std::string eventUsageText() {
  return "Usage: VtEvent [--wait TIME] [--seed N]\n"
         "Services the universe in the current directory: run it once a day, from cron or the BBS's\n"
         "timed event. It waits for the nodes now playing to finish (new callers are asked to come back\n"
         "in a few minutes) up to TIME, 10m by default (90 or 90s for seconds, 0 for no wait).\n"
         "Exit codes: 0 serviced; 75 the game stayed in use, nothing was changed; 73 the game directory\n"
         "cannot be written, nothing was changed; 64 bad command line; any other code is a run-time\n"
         "I/O error (2 file not found, 5 access denied, 101 disk write error, ...).\n";
}

int runVtEvent(const EventOptions& options) {
  resetLogIdentity();
  logIdentity().program = "VtEvent";
  const std::string dir = directoryShown();

  ServiceLock lock;
  Status s = holdServiceLock(&lock, options.waitSeconds * 1000, [&](ServiceWait what) {
    // Flushed at once because the wait may be long and this notice would otherwise sit in the
    // buffer.
    std::printf("VtEvent: waiting up to %s for %s...\n", durationText(options.waitSeconds).c_str(),
                waitReason(what).c_str());
    std::fflush(stdout);
  });
  // Only a lock refused with access denied counts as "in use" (75); any other failure is reported
  // as an unwritable directory (73).
  if (!s && s.op == "lock" && s.code == kAccessDenied)
    return refuse("the game in " + dir + " is still in use after " + durationText(options.waitSeconds) +
                      " (a node is playing, or Worldgen or another VtEvent runs). Nothing was changed; "
                      "run VtEvent again later.",
                  kEventExitInUse);
  if (!s)
    return refuse("cannot write in the game directory " + dir + " (" + s.text() + "). Nothing was changed.",
                  kEventExitCantWrite);
  std::string file;
  if (Status w = checkWritable(&file); !w)
    return refuse("cannot write " + file + " in the game directory " + dir + " (" + w.text() +
                      "). Nothing was changed.",
                  kEventExitCantWrite);

  logLine("maintenance run started in " + dir);
  if (options.seed) env().seedRandom(*options.seed);

  resetLocalScreen();
  resetRenderer();
  // The painter's start decides the screen type, so g_plain must be set before the choice below.
  g_plain = !startPainter();
  std::unique_ptr<ServiceScreen> screen;
  if (g_plain) screen = std::make_unique<PlainServiceScreen>(stdout);
  else screen = std::make_unique<LocalServiceScreen>();
  g_screen = screen.get();
  setFatalMessageSink(fatalSink);
  setLocalMessageSink(storeLineSink);

  MaintenanceTally tally = runMaintenance(*screen);

  logLine("maintenance run ended: " + describeTally(tally));
  if (!g_plain) {
    consoleAddExitNote("VtEvent: The Universe has been Serviced.");
    stopPainter();
  }
  // Both sinks are detached before g_screen is cleared and the screen is destroyed on return, so
  // neither can reach a dead object.
  setFatalMessageSink(nullptr);
  setLocalMessageSink(nullptr);
  g_screen = nullptr;
  return kEventExitOk;
}

}  // namespace vt
