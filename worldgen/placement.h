// Putting the objects of a new universe into map cells: one object per cell, never over another.
#pragma once

#include "worldgen/universe.h"

namespace vt::worldgen {

// A uniformly chosen empty cell (kind 0 and record number 0) of the sector; 0 when the sector is full.
int randomFreeCell(const Universe& u, int galaxy, int sector);

// Puts the object into a free cell of the sector, or of the next sector that has one (wrapping from 50
// to 1). Returns where it went; galaxy 0 when the whole galaxy is full.
Place placeObject(Universe& u, int galaxy, int sector, ObjectKind kind, uint16_t recordNo, OwnerCode owner);

}  // namespace vt::worldgen
