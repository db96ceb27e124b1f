#include "door/comport_file.h"

#include <cctype>

namespace vt {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace

std::optional<ComportEntry> parseComportLine(std::string_view line) {
  if (line.find("COM") == std::string_view::npos) return std::nullopt;
  ComportEntry e;

  // The three characters after "BASE" and one separator, counted as the 1-based search result would:
  // without "BASE" that result is 0 and the characters are the 5th to the 7th of the line.
  std::size_t basePos = line.find("BASE");
  std::size_t found = basePos == std::string_view::npos ? 0 : basePos + 1;
  std::size_t start = found + 4 + 1 - 1;  // 1-based position found + 5, as a 0-based index
  unsigned base = 0;
  for (std::size_t at = start; at < start + 3 && at < line.size(); ++at)
    base = base * 16 + static_cast<unsigned>(hexDigit(line[at]));
  e.base = static_cast<uint16_t>(base);

  if (std::size_t irqPos = line.find("IRQ"); irqPos != std::string_view::npos) {
    std::size_t i = irqPos + 3;
    while (i < line.size() && line[i] == ' ') ++i;
    unsigned irq = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && irq < 256)
      irq = irq * 10 + static_cast<unsigned>(line[i++] - '0');
    e.irq = static_cast<uint8_t>(irq);
  }

  if (std::size_t devPos = line.find("DEV="); devPos != std::string_view::npos) {
    std::size_t i = devPos + 4, end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    e.device = std::string(line.substr(i, end - i));
    for (char& c : e.device)
      if (c == '\\') c = '/';
  }
  return e;
}

}  // namespace vt
