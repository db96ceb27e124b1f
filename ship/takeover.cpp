/*
 * Hands the viewed object to the current player and settles what its former captain loses. The
 * object's record is saved first, and its map cell changes only when that save succeeds, so a lost
 * race leaves the map as it was.
 */
#include "ship/takeover.h"

#include <algorithm>

#include "console/ship_screen.h"
#include "door/text_format.h"
#include "ship/sector_display.h"
#include "store/galaxy_map.h"
#include "store/player_file.h"
#include "store/store_state.h"

namespace vt {

// For player 7, a code below kCardassians becomes -17 and the others become 7.
OwnerCode takeoverOwner(OwnerCode old, int playerNo) {
  return old < owner::kCardassians ? owner::objectiveHeldBy(playerNo) : static_cast<OwnerCode>(playerNo);
}

CaptainFate takeCaptain(OwnerCode owner, int32_t shipNo, bool plunder) {
  StoreState& st = storeState();
  CaptainFate fate;
  // Codes outside 1..100 name no player slot here, and the taker is not his own victim; the fate
  // then stays all false.
  if (owner < 1 || owner > 100 || owner == st.player.PlayerNo) return fate;
  fate.player = true;
  savePlayersNow();  // the captain's slot as his own node last saved it
  PlayerRecord& captain = st.players[owner];
  fate.name = trimRight(captain.Alias.str());
  if (plunder) captain.Experience = std::max(captain.Experience - 10, 0);
  if (captain.ShipNo == shipNo) {
    fate.aboard = true;
    captain.ShipNo = 0;
    captain.Cloaked = 0;
    captain.LossCode = static_cast<uint16_t>(1000 + st.player.PlayerNo);
    if (plunder) {
      captain.Credits = captain.Credits / 2;
      // Taken from the already halved credits: of 1000 the captain keeps 500 and the taker gains
      // 250.
      fate.share = roundHalfAway(captain.Credits / 2);
      addCredits(static_cast<int32_t>(fate.share), st.player);
    }
  }
  savePlayersNow();
  return fate;
}

bool takeOverObject(DoorContext& ctx) {
  StoreState& st = storeState();
  ObjectRecord& t = st.object;
  t.Owner = takeoverOwner(st.objectBase.Owner, st.player.PlayerNo);
  if (st.objectKind == ObjectKind::Planet) t.Class = 0;
  if (!saveCurrentObject()) {
    errorLine("Sensors Report the Target is No Longer There.", ctx);
    return false;
  }
  const int sector = st.player.Sector;
  // Cell 0 means the object was not found in this sector's map, so there is no cell to turn over.
  const int cell = validSector(sector) ? findCell(sector, st.objectKind, t.RecordNo, st.galaxy) : 0;
  if (cell != 0) {
    st.galaxy.at(sector, cell).Owner = t.Owner;
    writeGalaxy(st.galaxy);
  }
  announceObject(t.Alliance, t.Owner, st.objectKind, ctx);
  return true;
}

std::string viewedKindName() { return std::string(kindName(storeState().objectKind)); }

}  // namespace vt
