// The steps of start-up, the visit and shut-down that other parts of the game carry out. Each is a
// thin call here so the frame stays fixed while those parts grow; until a part exists its step
// returns at once.
#pragma once

#include <string_view>

#include "door/door_context.h"
#include "shell/run_state.h"

namespace vt {

// ---- Runtime (shell/pending_runtime.cpp) ----
// Screen and keyboard handling, the serial driver's exit hook (the port is restored however the program
// ends), the renderer's idle state, the local video buffer and the free-memory text of the status line.
void startLocalRuntime(GameRun& run);
// The local sound switch from LocSnd.Flg.
void readLocalSoundFlag();
// Row 25 of the local screen.
void redrawStatusLine(DoorContext& ctx);

// ---- Universe store (shell/pending_store.cpp) ----
// emptyAlliance on the alliance work record.
void clearAllianceWork();
// resetPlayerRecord on the current player record.
void resetCurrentPlayer();
// loadShipyardList / saveShipyardList (Pllist.Dta).
void loadShipyardAtStart();
void saveShipyardAtExit();
// diedRecently for this caller's name.
bool checkDiedRecently(std::string_view userName);
// writeObjectRecord of the player's own ship (nothing when its record number is 0).
void writeBackOwnShip();
// storeCurrentPlayer: the current player into its slot of the player table (slot above 0).
void storeCurrentPlayerAtExit();
// purgeAndSavePlayers: drops players away too long and writes the player table and count; a refused
// write is returned (after the local screen's numbered message).
Status savePlayerTableAtExit();

// ---- Game shell and ship (shell/pending_menus.cpp) ----
// The ship state's start values: attitude 1, last drawn alert level 156, shields lowered, not in the
// ship loop, hailing open, no replaced ship, no target lock, last transmission record 0, nothing
// recently traded.
void resetShipState();
// The login and the main menu; returns when the caller quits, hangs up or is dropped.
void runLoginAndMainMenu(GameRun& run);

}  // namespace vt
