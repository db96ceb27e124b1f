/*
 * Ends the program on a Status: one line of text is built, logged, then handed to a replaceable
 * sink before the exit.
 */
#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "platform/game_log.h"

namespace vt {

namespace {
void toStderr(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
FatalMessageSink g_sink = toStderr;
}  // namespace

void setFatalMessageSink(FatalMessageSink sink) { g_sink = sink ? sink : toStderr; }

void stopWithRuntimeError(const Status& status) {
  std::string line = "Runtime error " + std::to_string(status.code) + " (" + dosErrorName(status.code) + ")";
  if (!status.op.empty()) line += " on " + status.op;
  if (!status.file.empty()) line += " of " + status.file;
  logFailure(line);
  g_sink(line);
  // Code 0 would read as success to the parent process, so it becomes 1.
  std::exit(status.code == 0 ? 1 : status.code);
}

}  // namespace vt
