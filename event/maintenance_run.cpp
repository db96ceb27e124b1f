/*
 * Runs the service pass and sums it up in one line of text. A single MaintenanceTally carries the
 * results: runMaintenance adds up the purge counts and hands each kind's slot to its check, and
 * describeTally turns the filled tally into text. Output goes through the ServiceScreen passed in,
 * so the order of steps is the same wherever it is shown.
 */
#include "event/maintenance_run.h"

#include <string>

#include "event/message_purge.h"
#include "event/object_check.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "store/news.h"
#include "store/player_file.h"

namespace vt {

namespace {

constexpr const char* kJustDiedFile = "JustDied.Usr";
constexpr int kTitleColour = 14;
constexpr int kProgressColour = 7;
constexpr int kDoneColour = 12;
constexpr int kPurgePauseMs = 500;

void forgetRecentDeath() {
  if (!env().fileExists(kJustDiedFile)) return;
  Status s = env().removeFile(kJustDiedFile);
  // Not found here means the file went away after the existence check, which is the result wanted;
  // other failures stop the program.
  if (!s && s.code != kFileNotFound) stopWithRuntimeError(s);
}

}  // namespace

std::string describeTally(const MaintenanceTally& t) {
  if (!t.playerFileExisted) return "no player file: created it, checks skipped";
  std::string text = "purged " + std::to_string(t.messagesPurged) + " messages";
  for (int k = 1; k <= 7; ++k) {
    const KindTally& kt = t.kinds[static_cast<std::size_t>(k)];
    text += "; " + std::string(kindName(static_cast<ObjectKind>(k))) + " " + std::to_string(kt.checked) +
            " checked";
    if (kt.resupplied) text += ", " + std::to_string(kt.resupplied) + " re-supplied";
    if (kt.freed) text += ", " + std::to_string(kt.freed) + " freed";
    if (kt.unreadable) text += ", counter lowered by " + std::to_string(kt.unreadable);
    // A record number, not a count like the fields above: 17 prints as "restored #17".
    if (kt.restored) text += ", restored #" + std::to_string(kt.restored);
  }
  return text;
}

MaintenanceTally runMaintenance(ServiceScreen& screen) {
  MaintenanceTally tally;
  forgetRecentDeath();
  screen.clearScreen(kTitleColour);
  screen.setColour(kTitleColour);
  screen.write(std::string("Vantra 4471 Universe Maintenance Program.    ver. ") + kMaintenanceVersion);
  screen.endLine();
  appendNews(0, 0, static_cast<long>(NewsEvent::Maintenance), 0, 0);

  tally.playerFileExisted = loadPlayers();
  if (tally.playerFileExisted) {
    screen.setColour(kProgressColour);
    screen.gotoXY(3, 3);
    screen.write("Purging Old Messages..");
    screen.pause(kPurgePauseMs);
    for (int k = 1; k <= 7; ++k) tally.messagesPurged += purgeObjectMessages(static_cast<ObjectKind>(k), screen);
    // Kinds 1 to 4 are read as object records and 5 to 7 as device records, hence the two checks.
    // Both index the tally by kind, so slot 0 stays unused.
    for (int k = 1; k <= 4; ++k)
      checkObjects(static_cast<ObjectKind>(k), screen, tally.kinds[static_cast<std::size_t>(k)]);
    for (int k = 5; k <= 7; ++k)
      checkDevices(static_cast<ObjectKind>(k), screen, tally.kinds[static_cast<std::size_t>(k)]);
  }

  screen.gotoXY(1, 23);
  screen.setColour(kDoneColour);
  screen.endLine();
  screen.write("The Universe has been Serviced.");
  screen.endLine();
  screen.flush();
  return tally;
}

}  // namespace vt
