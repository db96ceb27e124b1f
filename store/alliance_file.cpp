/*
 * Reads, merges and writes fixed-size alliance records in one file shared by several nodes. The
 * lookups go through readAlliance into the single run-wide buffer, so a second lookup replaces
 * what the first one left there. Changes hold an exclusive lock from reading the disk copy until
 * the new record is written and synced. Forming an alliance takes two steps: claimAllianceNoAmong
 * writes an unnamed record and leaves it in the buffer, and writeAlliance can then use that buffer
 * as its merge base.
 */
#include "store/alliance_file.h"

#include <algorithm>
#include <memory>

#include "door/text_format.h"
#include "platform/bytes.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "platform/real6.h"
#include "store/store_report.h"

namespace vt {

namespace {
constexpr const char* kAllianceFile = "Vt4471.Aly";

AllianceRun g_alliance;

// Alliance numbers are judged as signed bytes, so 200 becomes -56 and is refused by the callers'
// `<= 0` tests, just like 0.
int signedByte(int n) { return static_cast<int8_t>(static_cast<uint8_t>(n)); }
// Record 1 starts at byte 0 and record 3 at byte 110. n must be at least 1, because n - 1 is
// turned into an unsigned offset.
uint64_t offsetOf(int n) { return static_cast<uint64_t>(n - 1) * AllianceRecord::kSize; }

// Creates the file when missing, holding `records` empty records; a refusal stops the program.
void ensureFile(int records) {
  if (env().fileExists(kAllianceFile)) return;
  std::unique_ptr<File> f;
  Status s = env().openFile(kAllianceFile, {.write = true, .create = true, .lock = LockMode::Exclusive}, &f);
  if (!s) stopWithRuntimeError(s);
  uint64_t size = 0;
  if (s = f->size(&size); !s) stopWithRuntimeError(s);
  // With records 0 the new file stays at zero length, and writeAt adds whatever records are
  // needed.
  if (size > 0 || records == 0) return;  // another node made it meanwhile
  AllianceRecord empty;
  emptyAlliance(empty);
  uint8_t bytes[AllianceRecord::kSize];
  encodeAlliance(empty, bytes);
  if (s = f->writeAt(0, bytes, sizeof bytes); !s) stopWithRuntimeError(s);
}

// Reads record n from an open file; false when the file does not hold all of it.
bool readAt(File& f, int n, AllianceRecord* record) {
  uint8_t bytes[AllianceRecord::kSize];
  std::size_t got = 0;
  // Decoding waits until all 55 bytes have arrived, so a failed or short read leaves *record
  // untouched.
  if (!f.readAt(offsetOf(n), bytes, sizeof bytes, &got) || got != sizeof bytes) return false;
  decodeAlliance(bytes, record);
  return true;
}

// Writes record n at its place; numbers between the old end and n get empty records, so that they
// read as never formed rather than as zero-filled live alliances.
Status writeAt(File& f, int n, const AllianceRecord& record) {
  uint64_t size = 0;
  if (Status s = f.size(&size); !s) return s;
  uint64_t whole = size / AllianceRecord::kSize;
  uint8_t bytes[AllianceRecord::kSize];
  // With two records on disk (110 bytes) and n = 5, whole is 2, so empty records go in at 3 and 4
  // before record 5 is written at byte 220.
  if (whole < static_cast<uint64_t>(n - 1) && size % AllianceRecord::kSize == 0) {
    AllianceRecord empty;
    emptyAlliance(empty);
    encodeAlliance(empty, bytes);
    for (uint64_t k = whole + 1; k < static_cast<uint64_t>(n); ++k)
      if (Status s = f.writeAt(offsetOf(static_cast<int>(k)), bytes, sizeof bytes); !s) return s;
  }
  encodeAlliance(record, bytes);
  if (Status s = f.writeAt(offsetOf(n), bytes, sizeof bytes); !s) return s;
  return f.sync();
}

std::unique_ptr<File> openForChange() {
  std::unique_ptr<File> f;
  Status s = env().openFile(kAllianceFile, {.write = true, .create = true, .lock = LockMode::Exclusive}, &f);
  if (!s) stopWithRuntimeError(s);
  return f;
}

// Numbers whose record on disk was formed (or claimed) today.
std::vector<uint8_t> formedToday(File& f) {
  std::vector<uint8_t> taken;
  std::string today = dateText();
  for (int n = 1; n <= kMaxAlliances; ++n) {
    AllianceRecord r;
    // The Dissolved test is needed beside the date, because emptyAlliance stamps today's date on
    // filler records too. Numbers past the end of the file fail readAt and count as free.
    if (readAt(f, n, &r) && r.Dissolved == 0 && r.Created == today) taken.push_back(static_cast<uint8_t>(n));
  }
  return taken;
}
}  // namespace

// The offsets are the disk format and must match decodeAlliance. The treasury fills bytes 2 to 7,
// and each text takes its maximum length plus one byte: Name 8 to 33, Password 37 to 45, Created
// 46 to 54.
void encodeAlliance(const AllianceRecord& r, uint8_t* out) {
  putU8(out + 0, r.AllianceNo);
  putU8(out + 1, r.Chief);
  encodeReal6(r.Treasury, out + 2);
  r.Name.encode(out + 8);
  putU8(out + 34, r.Dissolved);
  putU16(out + 35, 0);
  r.Password.encode(out + 37);
  r.Created.encode(out + 46);
}

void decodeAlliance(const uint8_t* in, AllianceRecord* r) {
  r->AllianceNo = getU8(in + 0);
  r->Chief = getU8(in + 1);
  r->Treasury = decodeReal6(in + 2);
  r->Name.decode(in + 8);
  r->Dissolved = getU8(in + 34);
  r->Reserved = getU16(in + 35);
  r->Password.decode(in + 37);
  r->Created.decode(in + 46);
}

AllianceRun& allianceRun() { return g_alliance; }
void resetAllianceRun() { g_alliance = AllianceRun{}; }

void emptyAlliance(AllianceRecord& r) {
  r = AllianceRecord{};
  r.Dissolved = 1;
  r.Password = "Unformed";
  r.Created = dateText();
}

void readAlliance(int n, AllianceRecord& record) {
  // The record is emptied first, so the early return for a number that is not positive still hands
  // back a dissolved record and not the caller's old data.
  emptyAlliance(record);
  ensureFile(1);
  if (signedByte(n) <= 0) return;
  std::unique_ptr<File> f;
  bool ok = env().openFile(kAllianceFile, {.lock = LockMode::Shared}, &f).ok() && readAt(*f, n, &record);
  if (!ok) {
    writeLocalLine("File Read Error.");
    emptyAlliance(record);
  }
}

// An empty result means dissolved, unreadable, or claimed but not yet named; the text alone does
// not tell these apart.
std::string allianceName(int n) {
  readAlliance(n, g_alliance.buffer);
  if (g_alliance.buffer.Dissolved != 0) return {};
  return trimRight(g_alliance.buffer.Name.str());
}

std::string allianceCreated(int n) {
  readAlliance(n, g_alliance.buffer);
  // A dissolved alliance yields this word in place of a date, so callers must not parse the result
  // as a date unchecked.
  return g_alliance.buffer.Dissolved != 0 ? std::string("Disolved") : g_alliance.buffer.Created.str();
}

std::string alliancePassword(int n) {
  readAlliance(n, g_alliance.buffer);
  return g_alliance.buffer.Dissolved != 0 ? std::string() : g_alliance.buffer.Password.str();
}

uint8_t allianceChief(int n) {
  readAlliance(n, g_alliance.buffer);
  return g_alliance.buffer.Dissolved != 0 ? 0 : g_alliance.buffer.Chief;
}

double allianceTreasury(int n) {
  readAlliance(n, g_alliance.buffer);
  return g_alliance.buffer.Dissolved != 0 ? 0.0 : g_alliance.buffer.Treasury;
}

void writeAlliance(int n, uint8_t chief, double treasury, std::string_view name, std::string_view password,
                   std::string_view created, AllianceRecord& record) {
  ensureFile(0);
  // Kept before anything changes: comparing mine with base shows which fields the caller altered.
  // The file is not locked between the caller's read and this write, so disk may have moved on.
  const AllianceRecord base = record;
  AllianceRecord mine = record;
  mine.AllianceNo = static_cast<uint8_t>(n);
  mine.Chief = chief;
  mine.Treasury = treasury;
  mine.Dissolved = 0;
  mine.Reserved = 0;
  if (!name.empty()) mine.Name = name;
  if (!password.empty()) mine.Password = password;
  if (!created.empty()) mine.Created = created;
  // Without a usable number only the caller's record changes, and no record is written.
  if (signedByte(n) <= 0) {
    record = mine;
    return;
  }
  std::unique_ptr<File> f = openForChange();
  AllianceRecord theirs;
  // The caller's record is a base for merging only when it is the live record of this number; a
  // record that was never formed is simply overwritten, as forming an alliance does.
  bool merge = base.Dissolved == 0 && base.AllianceNo == n && readAt(*f, n, &theirs) && theirs.Dissolved == 0;
  AllianceRecord out = mine;
  if (merge) {
    // A field the caller left alone takes the disk value, and a field the caller changed wins even
    // if another node changed it too.
    if (mine.Chief == base.Chief) out.Chief = theirs.Chief;
    // With base 1000, mine 1500 and 1200 now on disk, the result is 1200 + 500 = 1700. Rounding
    // mine to the stored precision first keeps an unchanged treasury from producing a tiny false
    // difference.
    out.Treasury = roundToReal6(theirs.Treasury + (roundToReal6(mine.Treasury) - base.Treasury));
    if (mine.Name == base.Name) out.Name = theirs.Name;
    if (mine.Password == base.Password) out.Password = theirs.Password;
    if (mine.Created == base.Created) out.Created = theirs.Created;
  }
  if (Status s = writeAt(*f, n, out); !s) stopWithRuntimeError(s);
  // The merged record becomes the caller's next base; with the old one, a second write would add
  // the same deposit again.
  record = out;
}

// Goes one above the highest number in use and fills gaps only when that would pass 20: with 1, 2
// and 5 in use it gives 6, with 1, 2 and 20 it gives 3.
uint8_t nextAllianceNoAmong(const std::vector<SlotAlliance>& slots, const std::vector<uint8_t>& taken) {
  bool used[kMaxAlliances + 1] = {};
  int highest = 0;
  auto mark = [&](int a) {
    if (a <= 0) return;
    highest = std::max(highest, a);
    if (a <= kMaxAlliances) used[a] = true;
  };
  for (const auto& s : slots)
    if (s.PlayerNo > 0) mark(s.Alliance);
  for (uint8_t a : taken) mark(a);
  if (highest + 1 <= kMaxAlliances) return static_cast<uint8_t>(highest + 1);
  for (int a = 1; a <= kMaxAlliances; ++a)
    if (!used[a]) return static_cast<uint8_t>(a);
  return 0;
}

bool isAllianceInUseAmong(int n, const std::vector<SlotAlliance>& slots) {
  return std::any_of(slots.begin(), slots.end(), [&](const SlotAlliance& s) { return s.PlayerNo > 0 && s.Alliance == n; });
}

// A file that is missing or cannot be opened counts as no claims, so this answer is only advisory.
// claimAllianceNoAmong scans again under its own lock.
std::vector<uint8_t> alliancesClaimedToday() {
  if (!env().fileExists(kAllianceFile)) return {};
  std::unique_ptr<File> f;
  if (!env().openFile(kAllianceFile, {.lock = LockMode::Shared}, &f)) return {};
  return formedToday(*f);
}

uint8_t claimAllianceNoAmong(uint8_t chief, const std::vector<SlotAlliance>& slots) {
  ensureFile(0);
  std::unique_ptr<File> f = openForChange();
  // The scan and the write below share one locked handle. Releasing it in between would let
  // another node pick the same number.
  uint8_t n = nextAllianceNoAmong(slots, formedToday(*f));
  if (n == 0) return 0;
  AllianceRecord r;
  emptyAlliance(r);
  r.AllianceNo = n;
  r.Chief = chief;
  r.Treasury = 0.0;
  r.Dissolved = 0;
  r.Name = "";
  // Replaces the placeholder password set by emptyAlliance. The live flag, today's date and the
  // empty name together are what withdrawAllianceClaim looks for when it takes a claim back.
  r.Password = "";
  r.Created = dateText();
  if (Status s = writeAt(*f, n, r); !s) stopWithRuntimeError(s);
  g_alliance.buffer = r;
  return n;
}

}  // namespace vt
