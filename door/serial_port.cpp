/*
 * Opens a serial device as the link to the caller and controls its line settings. openPort fills
 * the port table, turns the port number into a device, switches the line to raw mode and stores a
 * SerialLink in the shared link state, where setLineFormat finds it again. The link keeps the
 * settings read before raw mode so that restore can put them back.
 */
#include "door/serial_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "door/comport_file.h"
#include "door/link_state.h"
#include "door/wait_hooks.h"
#include "platform/dos_text.h"
#include "platform/env.h"

namespace vt {

namespace {

class SerialLink : public LinkPort {
 public:
  SerialLink(int fd, const termios& saved) : LinkPort(Options{fd, fd, false, true}), saved_(saved) {}
  // Closing has to happen here: once the base destructor runs, virtual calls no longer reach this
  // class's overrides.
  ~SerialLink() override { close(); }

  void setRts(bool on) override {
    // The request changes only the bits named, so DTR stays as it is.
    int bits = TIOCM_RTS;
    ::ioctl(options().inFd, on ? TIOCMBIS : TIOCMBIC, &bits);
  }

  void setCtsHandshake(bool on) override {
    termios t{};
    if (::tcgetattr(options().inFd, &t) != 0) return;
    if (on)
      t.c_cflag |= CRTSCTS;
    else
      t.c_cflag &= ~CRTSCTS;
    ::tcsetattr(options().inFd, TCSANOW, &t);
  }

  void setFormat(int parity, int stopBits) {
    termios t{};
    if (::tcgetattr(options().inFd, &t) != 0) return;
    // The old format bits go first, so a new format replaces the last one and does not mix with
    // it. Parity 1 with two stop bits ends as seven data bits, even parity and CSTOPB.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CMSPAR);
    switch (parity) {
      case 1: t.c_cflag |= CS7 | PARENB; break;                    // even
      case 2: t.c_cflag |= CS7 | PARENB | PARODD; break;           // odd
      case 3: t.c_cflag |= CS7 | PARENB | CMSPAR; break;           // parity bit always 0
      case 4: t.c_cflag |= CS7 | PARENB | CMSPAR | PARODD; break;  // parity bit always 1
      default: t.c_cflag |= CS8; break;
    }
    if (stopBits == 2) t.c_cflag |= CSTOPB;
    ::tcsetattr(options().inFd, TCSANOW, &t);
  }

 protected:
  bool lineCarrier() override {
    if (!modemLines_) return true;
    int bits = 0;
    if (::ioctl(options().inFd, TIOCMGET, &bits) != 0) {
      if (errno == ENOTTY || errno == EINVAL) {
        modemLines_ = false;  // no modem lines: carrier until the line hangs up
        return true;
      }
      // An interrupted query says nothing about the line, so it counts as carrier; other errors
      // count as a lost line.
      return errno == EINTR;
    }
    return (bits & TIOCM_CAR) != 0;
  }

  // TCSADRAIN lets pending output leave under the current settings before the saved ones return.
  void restore() override {
    termios t = saved_;
    t.c_cflag &= ~HUPCL;  // closing must not drop DTR
    ::tcsetattr(options().inFd, TCSADRAIN, &t);
    // Raised again because setRts may have left RTS low.
    int bits = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(options().inFd, TIOCMBIS, &bits);
  }

 private:
  termios saved_;
  bool modemLines_ = true;
};

// Ports count from 1 and devices from 0, so COM1 is /dev/ttyS0.
void presetPorts(LinkState& s) {
  static const uint16_t kBase[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
  static const uint8_t kIrq[4] = {4, 3, 4, 3};
  for (int i = 1; i <= 4; ++i) {
    s.ports[i].base = kBase[i - 1];
    s.ports[i].irq = kIrq[i - 1];
    s.ports[i].device = "/dev/ttyS" + std::to_string(i - 1);
  }
}

// Fills the table entry of COMn (5..8) from Comport.dta; returns n, or 0 when the file has no usable line.
int readComportFile(int n, LinkState& s) {
  if (!env().fileExists("Comport.dta")) {
    showLocalLine(" The File COMPORT.DTA was Not Found.. use Standard COM1-COM4 Port");
    return 0;
  }
  std::vector<std::string> lines;
  if (!readTextLines("Comport.dta", &lines).ok()) return 0;
  // COM5 uses the first line of the file and COM8 the fourth, so k is the number of lines needed.
  std::size_t k = static_cast<std::size_t>(n - 4);
  if (lines.size() < k) return 0;
  auto entry = parseComportLine(lines[k - 1]);
  if (!entry) return 0;
  s.ports[n].base = entry->base;
  s.ports[n].irq = entry->irq;
  s.ports[n].device = entry->device.empty() ? "/dev/ttyS" + std::to_string(n - 1) : entry->device;
  return n;
}

}  // namespace

int openPort(int n) {
  LinkState& s = linkState();
  presetPorts(s);
  // A failed lookup turns n into 0, which the range check below rejects.
  if (n >= 5 && n <= 8) n = readComportFile(n, s);
  if (s.port) return kPortAlreadyOpen;
  if (n < 1 || n > 8) return kPortNumberBad;

  // O_NONBLOCK keeps the open from waiting for carrier, O_NOCTTY keeps the line from becoming the
  // controlling terminal, and O_CLOEXEC keeps it out of programs started later.
  int fd = ::open(s.ports[n].device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kPortNotAnswering;
  termios saved{};
  if (!::isatty(fd) || ::tcgetattr(fd, &saved) != 0) {
    ::close(fd);
    return kPortNotAnswering;
  }
  termios raw = saved;
  ::cfmakeraw(&raw);  // leaves the speed as the BBS set it
  // With CLOCAL off the driver heeds the carrier line, and with HUPCL off a close does not drop
  // DTR.
  raw.c_cflag &= ~(CLOCAL | CSTOPB | PARENB | HUPCL);
  raw.c_cflag |= CREAD | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  int bits = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd, TIOCMBIS, &bits);
  s.port = std::make_unique<SerialLink>(fd, saved);
  return kPortOpened;
}

std::string portDevice(int n) {
  LinkState& s = linkState();
  // Lets COM1 to COM4 be named before a port has been opened; COM5 to COM8 get their device only
  // from openPort.
  if (n >= 1 && n <= 4 && s.ports[n].device.empty()) presetPorts(s);
  return n >= 1 && n <= 8 ? s.ports[n].device : std::string();
}

void setLineFormat(int parity, int stopBits) {
  // The cast gives null when no port is open or the link is of another kind, and the call then
  // does nothing.
  if (auto* serial = dynamic_cast<SerialLink*>(linkState().port.get())) serial->setFormat(parity, stopBits);
}

}  // namespace vt
