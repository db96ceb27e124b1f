// The node configuration screen: the settings of one node beside a menu of sixteen entries, an editor
// for each value, saving, and stepping on to the next node (0 to 8, then 0 again).
#pragma once

#include <string>

#include "setup/node_settings.h"

namespace vt::setup {

void configEditor();
void showNodeSettings();

// The four common drop files a sysop can pick for entry 6, with the line layout each needs.
struct DropFileChoice {
  const char* name;
  int16_t firstName, lastName, speed, timeLimit, timeUsed, defaultTimeUsed;
};
const DropFileChoice* dropFileChoices(int* count);
void applyDropFileChoice(const DropFileChoice& choice, NodeSettings& s);

}  // namespace vt::setup
