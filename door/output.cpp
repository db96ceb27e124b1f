// Placeholder: output reaches neither screen until the terminal output layer is built.
#include "door/output.h"

namespace vt {

void setUpLink(uint8_t port, int32_t speed, const DoorConfig& config, bool local, uint8_t node, DoorContext& ctx) {
  ctx.comPort = 0;
  ctx.isLocal = true;
  ctx.config = config;
  ctx.nodeNumber = node;
  ctx.colourEnabled = true;
  ctx.hotKeys = true;
}
bool loadEmulation(std::string_view baseName, DoorContext& ctx) { return false; }
void writeText(std::string_view text, DoorContext& ctx) {}
void writeLine(std::string_view text, DoorContext& ctx) {}
void sendRemote(std::string_view text, DoorContext& ctx) {}
void gotoXY(int column, int row, DoorContext& ctx) {}
void clearScreen(DoorContext& ctx) {}
void clearToTop(DoorContext& ctx) {}
void clearToBottom(DoorContext& ctx) {}
void clearLine(DoorContext& ctx) {}
void deleteLine(DoorContext& ctx) {}
void setColour(int foreground, int background, DoorContext& ctx) {}
void playTune(std::string_view tune, DoorContext& ctx) {}
bool detectAnsi(DoorContext& ctx) { return false; }
void showTextFile(std::string_view name, DoorContext& ctx) {}
void showTextFilePaged(std::string_view name, DoorContext& ctx) {}
void showFileSection(std::string_view name, int number, DoorContext& ctx) {}

}  // namespace vt
