#include "event/message_purge.h"

#include <string>
#include <vector>

#include "door/text_format.h"
#include "platform/dos_text.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "store/player_file.h"
#include "store/player_messages.h"
#include "store/replaced_retry.h"

namespace vt {

namespace {

// A line is judged by its date only when it reads as a message (record number, date, two numbers).
// Anything else is not a message the game would ever show, and is kept as it is: the purge drops old
// messages, not lines it does not understand. Blank lines carry nothing and go.
enum class Verdict { Keep, Drop };

Verdict judge(const std::string& line, int thisMonth) {
  if (line.find_first_not_of(" \t") == std::string::npos) return Verdict::Drop;
  ObjectMessage m;
  if (!parseObjectMessage(line, &m)) return Verdict::Keep;
  return isStale(m.Date, thisMonth) ? Verdict::Drop : Verdict::Keep;
}

}  // namespace

int64_t purgeObjectMessages(ObjectKind kind, ServiceScreen& screen) {
  std::string file = objectMessageFile(toInt(kind));
  if (file.empty() || !env().fileExists(file)) return 0;
  std::string today = dateText();
  int thisMonth = (today[0] - '0') * 10 + (today[1] - '0');
  int64_t dropped = 0;
  Status s = retryWhileReplaced([&] {
    dropped = 0;
    return updateTextLines(file, [&](std::vector<std::string>& lines) {
      std::vector<std::string> kept;
      kept.reserve(lines.size());
      for (std::string& line : lines) {
        bool blank = line.find_first_not_of(" \t") == std::string::npos;
        if (judge(line, thisMonth) == Verdict::Keep) kept.push_back(std::move(line));
        else if (!blank) ++dropped;
      }
      bool changed = kept.size() != lines.size();
      lines = std::move(kept);
      return changed;
    });
  });
  if (s.code == kFileNotFound) return 0;  // erased meanwhile: nothing to purge
  if (!s) stopWithRuntimeError(s);
  for (int64_t i = 0; i < dropped; ++i) screen.write(".");
  return dropped;
}

}  // namespace vt
