// News and hall-of-fame files with any lines: a news line that parses formats back to itself, and the
// news screen (which looks up hall-of-fame entries) shows any file without failing, then trims it.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/dos_text.h"
#include "store/hall_of_fame.h"
#include "store/news.h"
#include "tests/support/quiet_screen.h"

using namespace vt;

namespace {

// Takes what the news screen writes and answers its "More" question from the input.
class FuzzScreen : public testing::QuietScreen {
 public:
  explicit FuzzScreen(uint8_t answers) : answers_(answers) {}
  void write(std::string_view t) override { shown_ += t.size(); }
  void writeLine(std::string_view t) override { shown_ += t.size() + 2; }
  bool askYesNo() override {
    bool yes = answers_ & 1;
    answers_ = static_cast<uint8_t>((answers_ >> 1) | 0x80);
    return yes;
  }

 private:
  uint8_t answers_;
  std::size_t shown_ = 0;
};

// Names as damaged files give them: long, with control characters and line ends.
std::string oddName(int n) { return "N\r\n\x1b[2J\x1a" + std::string(static_cast<std::size_t>(n & 63), 'x'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzEnv& e = fuzz::FuzzEnv::instance();
  e.reset();
  fuzz::InputReader in(data, size);
  const uint8_t answers = in.byte();
  const int days = in.inRange(-1, 40);
  std::string_view news = in.part();
  std::string_view fame = in.rest();

  for (const std::string& line : splitTextLines(news)) {
    NewsLine n;
    if (!parseNewsLine(line, &n)) continue;
    NewsLine again;
    std::string text = formatNewsLine(n);
    // A date of eight characters is the only kind a written line holds.
    if (n.date.size() == 8 && n.date.find_first_of(" \r\n\x1a") == std::string::npos) {
      if (!parseNewsLine(text, &again)) std::abort();
      if (again.date != n.date || again.actor != n.actor || again.target != n.target || again.event != n.event ||
          again.kind != n.kind || again.galaxy != n.galaxy)
        std::abort();
      if (formatNewsLine(again) != text) std::abort();
    }
  }

  e.put("Vt4471.Nws", news);
  e.put("vt4471.HOF", fame);
  NewsNames names;
  names.owner = oddName;
  names.galaxy = oddName;
  names.kind = oddName;
  names.item = oddName;
  names.itemColour = [](int item) { return item; };
  names.alliance = oddName;
  names.hallOfFame = [](int entry) { return hallOfFameEntry(entry); };
  FuzzScreen screen(answers);
  showNewsOn(days, names, screen);
  return 0;
}
