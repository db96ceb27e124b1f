// One connection to the caller over file descriptors: the serial port, standard input and output, or
// an inherited telnet socket. Input is read when asked for (the kernel's buffer stands in for the
// receive ring); output is gathered into blocks and written before every wait, in order.
//
// A key costs one read: a byte-waiting check that takes less than it asked for does not read again
// to find the buffer empty, and once the key wait has taken a key (or found none), the carrier and
// byte-waiting checks that come before the next wait for input trust that read (for at most
// kDrainedTrustUs) instead of each asking the kernel again. Otherwise the carrier check reads on to
// the end of what is waiting, so an end of input right behind the data is noticed at once; the
// line's own carrier (DCD) is asked at every carrier check.
//
// The caller is gone ("carrier lost") after end of input, POLLHUP, EIO, EPIPE, a low DCD on a serial
// line, a hang-up signal, or output that makes no progress for kStallLimitMs. Once lost, a link
// stays lost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "door/charset_codec.h"
#include "door/telnet_codec.h"

namespace vt {

class LinkPort {
 public:
  static constexpr std::size_t kReceiveCapacity = 1024;
  static constexpr std::size_t kSendBlock = 2048;       // output is written once this much is queued
  static constexpr int kStallLimitMs = 120000;          // a caller who takes no output this long is gone
  static constexpr int kCloseFlushMs = 2000;            // what is left at the end gets this long
  static constexpr int64_t kDrainedTrustUs = 20000;     // an empty read is trusted this long at most

  struct Options {
    int inFd = -1;
    int outFd = -1;
    bool telnet = false;    // telnet framing (inherited socket)
    bool ownsFds = false;   // close the descriptors with the link
  };

  explicit LinkPort(const Options& options);
  virtual ~LinkPort();
  LinkPort(const LinkPort&) = delete;
  LinkPort& operator=(const LinkPort&) = delete;

  bool carrier();
  bool byteWaiting();
  // A key was just taken: until the next wait for input or pause (at most kDrainedTrustUs), the
  // checks that follow may trust the read that found no more input instead of repeating it.
  void trustLastRead() { trusting_ = drained_; }
  // Input may have arrived (a wait for it ended, or time passed): the next check asks the kernel.
  void expectInput() { trusting_ = drained_ = false; }
  // A wait on waitFd() ended with nothing there, not even a hang-up: the checks right after it trust
  // that as a read that found nothing (for at most kDrainedTrustUs), as after a key.
  void waitFoundNothing();
  // The next byte from the caller, or -1 when none is waiting.
  int takeByte();
  void send(std::string_view bytes);
  // Telnet commands: queued as they are, neither escaped nor translated.
  void sendCommand(std::string_view bytes) { out_.append(bytes); }
  // Writes all queued output; false when the caller is gone. Output that makes no progress for
  // stallLimitMs means the caller is gone.
  bool flush(int stallLimitMs = kStallLimitMs);
  void clearReceive();
  void clearTransmit() { out_.clear(); }
  // Descriptor that becomes readable when the caller sends something.
  int waitFd() const { return opts_.inFd; }
  // Flushes what is queued (briefly), gives the line back as it was found and closes it.
  void close();
  bool lost() const { return lost_; }

  // A caller on a UTF-8 terminal: bytes out through the code page 437 table, keys in back to it.
  void setUtf8(bool on);
  bool utf8() const { return utf8_; }

  // Serial lines only.
  virtual void setRts(bool on) {}
  virtual void setCtsHandshake(bool on) {}

 protected:
  // False when the line itself says the caller is gone (DCD low).
  virtual bool lineCarrier() { return true; }
  // Gives the descriptors back as they were found (termios, flags).
  virtual void restore() {}
  void markLost() { lost_ = true; }
  const Options& options() const { return opts_; }

 private:
  // Reads what the kernel holds (toTheEnd: until a read finds nothing); false when the kernel was not
  // asked because the last read is still trusted.
  bool pump(bool toTheEnd);
  ssize_t readRaw(char* buf, std::size_t n);
  ssize_t writeRaw(const char* buf, std::size_t n);

  Options opts_;
  bool isSocket_ = false;
  bool outIsSocket_ = false;
  bool isTty_ = false;
  bool lost_ = false;
  bool closed_ = false;
  std::string in_;
  std::size_t inHead_ = 0;
  bool drained_ = false;     // the last read found nothing more waiting
  bool trusting_ = false;    // and checks may rely on that until the next wait
  int64_t drainedAtUs_ = 0;
  std::string out_;
  TelnetDecoder telnet_;
  bool utf8_ = false;
  Utf8Encoder utf8Out_;
  Utf8Decoder utf8In_;
};

// A link whose caller is already gone (a drop file that names no usable connection).
std::unique_ptr<LinkPort> makeLostLink();

}  // namespace vt
