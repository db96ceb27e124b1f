#include "store/alliance_forming.h"

#include <memory>

#include "door/text_format.h"
#include "platform/env.h"
#include "platform/game_log.h"
#include "store/alliance_file.h"

namespace vt {

namespace {
constexpr const char* kAllianceFile = "Vt4471.Aly";
}  // namespace

std::string allianceFileBytes() {
  if (!env().fileExists(kAllianceFile)) return {};
  std::unique_ptr<File> f;
  if (!env().openFile(kAllianceFile, {.lock = LockMode::Shared}, &f).ok()) return {};
  uint64_t size = 0;
  if (!f->size(&size).ok()) return {};
  std::string bytes(size, '\0');
  std::size_t got = 0;
  if (!f->readAt(0, bytes.data(), bytes.size(), &got).ok()) return {};
  bytes.resize(got);
  return bytes;
}

void withdrawAllianceClaim(int n, uint8_t chief, const std::string& before) {
  if (n < 1 || n > kMaxAlliances) return;
  std::unique_ptr<File> f;
  if (!env().openFile(kAllianceFile, {.write = true, .lock = LockMode::Exclusive}, &f).ok()) return;
  const uint64_t at = static_cast<uint64_t>(n - 1) * AllianceRecord::kSize;
  uint8_t bytes[AllianceRecord::kSize];
  std::size_t got = 0;
  if (!f->readAt(at, bytes, sizeof bytes, &got).ok() || got != sizeof bytes) return;
  AllianceRecord r;
  decodeAlliance(bytes, &r);
  if (r.Dissolved != 0 || r.Chief != chief || !r.Name.empty() || !(r.Created == dateText())) return;
  // A record the file held before goes back byte for byte; a number the claim added past the old end
  // becomes a never-formed record (cutting the file back could cut off another node's claim).
  Status s;
  if (before.size() >= at + sizeof bytes) {
    s = f->writeAt(at, before.data() + at, sizeof bytes);
  } else {
    emptyAlliance(r);
    encodeAlliance(r, bytes);
    s = f->writeAt(at, bytes, sizeof bytes);
  }
  if (s.ok()) s = f->sync();
  if (!s.ok()) logFailure(s);
}

}  // namespace vt
