/*
 * Passes each notice to one replaceable function pointer, which starts as the stderr writer and is
 * never null.
 */
#include "store/local_notice.h"

#include <cstdio>

namespace vt {

namespace {
void toStderr(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }
LocalNoticeSink g_sink = toStderr;
}  // namespace

void setLocalNoticeSink(LocalNoticeSink sink) { g_sink = sink ? sink : toStderr; }
void localNotice(const std::string& text) { g_sink(text); }

}  // namespace vt
