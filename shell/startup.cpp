#include "shell/startup.h"

#include <unistd.h>

#include "door/charset.h"
#include "door/door_config.h"
#include "door/input.h"
#include "door/link.h"
#include "door/caller_link.h"
#include "door/command_line.h"
#include "door/local_notice.h"
#include "door/output.h"
#include "door/sysop_console.h"
#include "door/text_format.h"
#include "economy/shipyard.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "platform/game_log.h"
#include "platform/hangup_signals.h"
#include "platform/pause.h"
#include "platform/terminal_painter.h"
#include "platform/service_lock.h"
#include "platform/stale_files.h"
#include "platform/visit_lock.h"
#include "store/store_report.h"
#include "store/universe_check.h"
#include "worldgen/universe_files.h"
#include "shell/save_failure.h"
#include "shell/shutdown.h"
#include "shell/visit.h"
#include "shell/visit_hooks.h"

namespace vt {

namespace {

// The caller of this run while his visit lasts: a run-time error that stops the program (a refused
// write of a file whose failure is fatal) is told to him too, not only to the local screen.
DoorContext* g_caller = nullptr;

void fatalToLocalScreen(const std::string& line) {
  localNote(line);
  if (g_caller && linkCarrier(*g_caller)) {
    writeLine("", *g_caller);
    setColour(12, 0, *g_caller);
    writeLine(kSaveFailedText, *g_caller);
    writeLine(kSaveFailedAdvice, *g_caller);
  }
}
void storeMessageToLocalScreen(std::string_view line) { localLine(line); }

std::string startText(const DoorSetup& setup, const DoorContext& ctx) {
  if (ctx.isLocal) return "start, local";
  std::string link = setup.launch.stdioLink                       ? "standard input and output"
                     : setup.launch.commType == kDoor32Telnet      ? "socket " + std::to_string(setup.launch.socketHandle)
                                                                   : "COM" + std::to_string(ctx.comPort);
  std::string text = "start, remote on " + link;
  if (ctx.lineSpeed > 0) text += " at " + std::to_string(ctx.lineSpeed) + " bit/s";
  return text;
}
// Long enough to read the notice before the BBS takes the caller back.
constexpr int kServicedNoticeMs = 2000;

uint64_t clockSeed() {
  WallTime t = env().now();
  uint64_t hundredthsOfDay = ((t.hour * 60ull + t.minute) * 60 + t.second) * 100 + t.hundredths;
  return hundredthsOfDay ^ (static_cast<uint64_t>(env().monotonicMs()) << 24);
}

// While the maintenance run works on the universe the caller is told so over the link, and the visit
// ends as any visit does.
void tellCallerUniverseServiced(const std::vector<std::string>& args, GameRun& run) {
  DoorContext& ctx = run.ctx;
  readDoorSetup(args, run.setup);
  openCallerLink(run.setup, ctx);
  ctx.hangUp = false;
  const char* text = "The universe is being serviced.  Please try again in a few minutes.";
  writeText("\r\n\x1b[0;1;33m", ctx);
  writeLine(text, ctx);
  writeText("\x1b[0;37m", ctx);
  keepNoteForExit(std::string(" ") + text);
  paintNow();
  pauseMs(kServicedNoticeMs);
  if (!ctx.isLocal) linkClose(ctx);
}

// A reset that was interrupted after its new universe was complete is finished before anyone plays;
// while Worldgen itself runs, the universe lock is not granted and this waits for nothing.
void finishResetIfInterrupted() {
  if (!worldgen::resetInterrupted()) return;
  VisitLock lock;
  VisitLockHolder holder;
  if (!tryHoldUniverseLock(&lock, &holder).ok()) return;
  if (Status s = worldgen::finishInterruptedReset(); !s) logFailure(s);
  else logLine("finished an interrupted game reset");
}

// The universe is not whole: the caller is told, the sysop finds why in the log, nothing is touched.
void closedForMaintenance(const std::string& why, DoorContext& ctx) {
  logFailure("closed for maintenance: " + why);
  localNote(" " + why);
  writeLine("", ctx);
  writeLine("Vantra 4471 is closed for maintenance. Please try again later.", ctx);
  pauseMs(1000);
  if (!ctx.isLocal) linkClose(ctx);
}

bool universeCheckPasses(std::string* why) {
  if (worldgen::resetInterrupted()) {
    *why = "a game reset was interrupted and could not be finished (run Worldgen).";
    return false;
  }
  return universeIsPlayable(why);
}

}  // namespace

bool startUp(const std::vector<std::string>& args, GameRun& run, int* exitCode) {
  DoorContext& ctx = run.ctx;
  installHangupSignals();
  // Whether the caller is on standard output decides where the sysop's screen may be shown.
  run.setup.launch.stdioLink = parseCommandLine(args).stdioLink;
  setNotesToStandardError(run.setup.launch.stdioLink);
  setFatalMessageSink(fatalToLocalScreen);
  setLocalMessageSink(storeMessageToLocalScreen);
  startLocalRuntime(run);
  clearAllianceWork();
  run.saveOnExit = false;
  readLocalSoundFlag();
  resetCurrentPlayer();
  resetShipState();
  run.minuteStamp = clockText();
  removeStaleTempFiles();
  finishResetIfInterrupted();
  // Held for the whole visit, so that a universe is never remade or serviced under a playing node.
  bool serviced = false;
  if (Status s = holdVisitLockUnlessServiced(&run.visitLock, &serviced); !s && s.op == "lock") {
    if (serviced) {
      logLine("stopped: the universe is being serviced");
      tellCallerUniverseServiced(args, run);
    } else {
      localNote(" The universe is being rebuilt.  Please try again in a moment.");
      logFailure("stopped: the universe is being rebuilt");
    }
    *exitCode = 0;
    return false;
  }
  loadShipyardAtStart();

  readDoorSetup(args, run.setup);
  // The log names the node and the caller on every line of this run.
  logIdentity().node = run.setup.nodeNumber;
  logIdentity().caller = trimRight(run.setup.config.userName.str());

  openCallerLink(run.setup, ctx);
  // Failures also go to standard error for the BBS's log, unless that is the caller's line or the
  // sysop's terminal, which shows them already.
  logIdentity().failuresToStderr = !standardErrorReachesTheCaller(run.setup) && !::isatty(STDERR_FILENO);
  logLine(startText(run.setup, ctx));
  if (std::string why = linkFailure(); !why.empty()) logFailure("no caller: " + why);
  startSysopWatch(ctx);

  applyHandshake(ctx);
  redrawStatusLine(ctx);
  if (!loadEmulation("vt4471", ctx)) {
    localNote(" Unable to Load vt4471.EMU..");
    logFailure("stopped: unable to load vt4471.EMU");
    if (!ctx.isLocal) linkClose(ctx);
    *exitCode = 0;
    return false;
  }
  if (std::string why; !universeCheckPasses(&why)) {
    closedForMaintenance(why, ctx);
    *exitCode = 0;
    return false;
  }
  ctx.hangUp = false;
  if (chooseCallerCharset(run.setup.charset, ctx)) logLine("the caller's terminal gets UTF-8");
  env().seedRandom(clockSeed());
  ctx.menusOn = true;
  run.shipyardDraw = static_cast<int>(env().random(20)) + 1;
  setShipyardMarkup(run.shipyardDraw);

  clearScreen(ctx);
  redrawStatusLine(ctx);
  return true;
}

int runGame(const std::vector<std::string>& args) {
  GameRun run;
  int exitCode = 0;
  if (!startUp(args, run, &exitCode)) return exitCode;
  g_caller = &run.ctx;
  runVisit(run);
  int code = shutDown(run);
  g_caller = nullptr;
  return code;
}

}  // namespace vt
