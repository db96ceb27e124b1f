// One maintenance run over the game directory, in its fixed order: the recent-death file, the title,
// the news line, then (when there is a player file) the message purge and the walks over every kind.
#pragma once

#include "event/maintenance_tally.h"
#include "event/service_screen.h"

namespace vt {

inline constexpr const char* kMaintenanceVersion = " 2.95";

// Runs the pass; file errors the pass cannot go on after stop the program (run-time I/O error).
MaintenanceTally runMaintenance(ServiceScreen& screen);

}  // namespace vt
