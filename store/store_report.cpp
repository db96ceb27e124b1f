/*
 * Routes the store's local lines through one replaceable function pointer, which is never null.
 */
#include "store/store_report.h"

#include <cstdio>

namespace vt {

namespace {
// A string_view need not end in a terminator, so the precision bounds the read.
void toStderr(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }
LocalMessageSink g_sink = toStderr;
}  // namespace

void setLocalMessageSink(LocalMessageSink sink) { g_sink = sink ? sink : toStderr; }
void writeLocalLine(std::string_view line) { g_sink(line); }
void reportIoError(std::string_view message) { g_sink(message); }

}  // namespace vt
