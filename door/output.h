// Everything the game shows goes through these operations: to the caller over the link and to the
// sysop's local screen, whose renderer interprets the same bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/door_context.h"

namespace vt {

// Fills the context at start-up; a port that cannot be opened makes the run local.
void setUpLink(uint8_t port, int32_t speed, const DoorConfig& config, bool local, uint8_t node, DoorContext& ctx);
// Reads vt4471.EMU (beside the program, else in the current directory) into ctx.emulation.
bool loadEmulation(std::string_view baseName, DoorContext& ctx);

void writeText(std::string_view text, DoorContext& ctx);
void writeLine(std::string_view text, DoorContext& ctx);
void sendRemote(std::string_view text, DoorContext& ctx);
void gotoXY(int column, int row, DoorContext& ctx);
void clearScreen(DoorContext& ctx);
void clearToTop(DoorContext& ctx);
void clearToBottom(DoorContext& ctx);
void clearLine(DoorContext& ctx);
void deleteLine(DoorContext& ctx);
void setColour(int foreground, int background, DoorContext& ctx);
void playTune(std::string_view tune, DoorContext& ctx);
bool detectAnsi(DoorContext& ctx);
void showTextFile(std::string_view name, DoorContext& ctx);
void showTextFilePaged(std::string_view name, DoorContext& ctx);
void showFileSection(std::string_view name, int number, DoorContext& ctx);

}  // namespace vt
