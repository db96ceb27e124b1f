// The alias and ship-name prompts of the login and the main menu.
#pragma once

#include <string>
#include <string_view>

#include "door/door_context.h"

namespace vt {

// Writes a carriage return, the prompt and a blank and reads up to 20 characters into the current
// player's alias.
void askAlias(std::string_view prompt, DoorContext& ctx);
// "What Will You Name Your Ship ? [15 chars] > " and up to 15 characters into the current ship's name.
void askShipName(DoorContext& ctx);

// The alias an answer gives: a typed name (not a single blank) replaces the alias; an empty answer keeps
// it, or takes the user name when there is none. Always in the properName form.
std::string aliasFromAnswer(std::string_view answer, std::string_view alias, std::string_view userName);
// The ship name an answer gives; an empty answer keeps the name, or names an unnamed ship "Rossinante`".
std::string shipNameFromAnswer(std::string_view answer, std::string_view shipName);

}  // namespace vt
