/*
 * Forwards screen and keyboard calls to the door's functions, handing each drawing or input call
 * the one context held by reference, which must therefore outlive the port. The vt:: prefix is
 * needed where a member has the same name, since the plain name would find the member.
 */
#include "store/screen_port.h"

#include "door/input.h"
#include "door/link.h"
#include "door/output.h"
#include "platform/env.h"
#include "platform/pause.h"

namespace vt {

void DoorScreenPort::setColour(int foreground, int background) { vt::setColour(foreground, background, ctx_); }
void DoorScreenPort::write(std::string_view text) { writeText(text, ctx_); }
void DoorScreenPort::writeLine(std::string_view text) { vt::writeLine(text, ctx_); }
void DoorScreenPort::gotoXY(int column, int row) { vt::gotoXY(column, row, ctx_); }
void DoorScreenPort::clearLine() { vt::clearLine(ctx_); }

void DoorScreenPort::messageLine(int n) {
  vt::gotoXY(1, 15 + n, ctx_);
  vt::setColour(15, 0, ctx_);
  writeText(" ", ctx_);
  vt::clearLine(ctx_);
  // The blank written above moved the cursor, so the position is set again; n = 2 gives row 17.
  vt::gotoXY(1, 15 + n, ctx_);
}

void DoorScreenPort::promptLine() {
  vt::gotoXY(1, ctx_.savedY, ctx_);
  vt::clearLine(ctx_);
}

bool DoorScreenPort::askYesNo() { return vt::askYesNo(ctx_); }
std::string DoorScreenPort::readLine(int maxLength) { return vt::readLine(maxLength, ctx_); }
void DoorScreenPort::waitAnyKey() { readKey(ctx_); }
bool DoorScreenPort::connected() { return !ctx_.hangUp && linkCarrier(ctx_); }
bool DoorScreenPort::keyWaiting() { return vt::keyWaiting(ctx_); }
void DoorScreenPort::pause(int ms) { pauseMs(ms); }

}  // namespace vt
