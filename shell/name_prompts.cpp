#include "shell/name_prompts.h"

#include "door/input.h"
#include "door/output.h"
#include "door/text_format.h"
#include "store/store_state.h"

namespace vt {

namespace {
// Names other callers will see: only printable characters of what was typed survive (the line input
// already refuses control keys; a name that reached the record by other means is cleaned here).
std::string printableOnly(std::string_view text) {
  std::string s;
  for (unsigned char c : text)
    if (c >= 32 && c != 127) s += static_cast<char>(c);
  return s;
}
}  // namespace

std::string aliasFromAnswer(std::string_view answer, std::string_view alias, std::string_view userName) {
  std::string typed = printableOnly(answer);
  std::string result;
  if (!typed.empty() && typed != " ")
    result = typed;
  else if (trimRight(alias).empty())
    result = printableOnly(userName);
  else
    result = printableOnly(alias);
  return properName(result);
}

std::string shipNameFromAnswer(std::string_view answer, std::string_view shipName) {
  std::string typed = printableOnly(answer);
  std::string result;
  if (!typed.empty())
    result = typed;
  else if (shipName.empty())
    result = "Rossinante`";
  else
    result = printableOnly(shipName);
  return properName(result);
}

void askAlias(std::string_view prompt, DoorContext& ctx) {
  writeText("\r", ctx);
  writeText(std::string(prompt) + " ", ctx);
  std::string answer = readLine(20, ctx);
  PlayerRecord& player = storeState().player;
  player.Alias = aliasFromAnswer(answer, player.Alias.str(), ctx.config.userName.str());
}

void askShipName(DoorContext& ctx) {
  writeText("\r", ctx);
  writeText("\x1b[0;1;37mWhat Will You Name Your Ship ? [15 chars] > ", ctx);
  std::string answer = readLine(15, ctx);
  ObjectRecord& ship = storeState().ship;
  ship.Name = shipNameFromAnswer(answer, ship.Name.str());
}

}  // namespace vt
