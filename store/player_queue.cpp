#include "store/player_queue.h"

#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/env.h"
#include "platform/slot_lock.h"
#include "store/store_state.h"

namespace vt {

namespace {

constexpr int kPlaces = 64;
// Header of place p at p * kHeaderSize (place 0 is not used): state, the save's id, the file it went
// into. Places' bytes 1..64 are also the bytes their nodes lock (slot_lock.h): locks do not stop reads
// and writes, and the header block is read whole.
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kHeaderBlock = 4096;
// The save: base table, table now, count, whether it purges, the month, the exempt slot.
constexpr std::size_t kSaveSize = 2 * kPlayerFileSize + 4;
constexpr std::size_t kPlaceSize = (kSaveSize + 4095) / 4096 * 4096;

enum State : uint8_t { kIdle = 0, kPosted = 'P', kTaken = 'T', kWritten = 'W' };

struct Header {
  uint8_t state = kIdle;
  uint64_t id = 0;
  uint64_t fileId = 0;
};

uint64_t getU64(const uint8_t* p) {
  uint64_t v = 0;
  std::memcpy(&v, p, 8);
  return v;
}

Header decodeHeader(const uint8_t* p) {
  return Header{p[0], getU64(p + 8), getU64(p + 16)};
}

void encodeHeader(const Header& h, uint8_t* p) {
  std::memset(p, 0, kHeaderSize);
  p[0] = h.state;
  std::memcpy(p + 8, &h.id, 8);
  std::memcpy(p + 16, &h.fileId, 8);
}

uint64_t saveOffset(int place) { return kHeaderBlock + static_cast<uint64_t>(place - 1) * kPlaceSize; }

// Every save of the table looks for the file (settleWaitingSaves) and most find none. Only this
// program makes it, under this spelling, so a missing one is not searched for in the directory, whose
// every save's rename would make the search run again.
Status openQueue(std::unique_ptr<File>* f, bool create) {
  return env().openFile(kSaveQueueFile, {.write = true, .create = create, .lock = LockMode::None, .scratch = true}, f);
}

Status writeHeader(File& f, int place, const Header& h) {
  uint8_t buf[kHeaderSize];
  encodeHeader(h, buf);
  return f.writeAt(static_cast<uint64_t>(place) * kHeaderSize, buf, kHeaderSize);
}

// Every header (idle past the end of the file); false when the file cannot be read.
bool readHeaders(File& f, Header (&out)[kPlaces + 1]) {
  uint8_t buf[(kPlaces + 1) * kHeaderSize] = {};
  std::size_t got = 0;
  if (!f.readAt(0, buf, sizeof buf, &got).ok()) return false;
  for (int p = 1; p <= kPlaces; ++p) out[p] = decodeHeader(buf + p * kHeaderSize);
  return true;
}

int myPlace() {
  const StoreState& st = storeState();
  return st.saveQueuePlace.held() ? st.saveQueuePlace.slot() : 0;
}

}  // namespace

bool haveSaveQueuePlace() { return myPlace() != 0; }

bool readySaveQueuePlace() {
  StoreState& st = storeState();
  if (st.saveQueuePlace.held()) return true;
  std::unique_ptr<File> f;
  if (!openQueue(&f, true).ok()) return false;
  const int start = static_cast<int>(::getpid() % kPlaces);
  for (int i = 0; i < kPlaces; ++i) {
    int place = 1 + (start + i) % kPlaces;
    SlotLock lock;
    Status s = tryHoldSlotLock(kSaveQueueFile, place, &lock);
    if (!s.ok() && s.code == kAccessDenied && s.op == "lock") continue;
    if (!s.ok()) return false;
    if (!writeHeader(*f, place, Header{}).ok()) return false;
    st.saveQueuePlace = std::move(lock);
    return true;
  }
  return false;
}

void dropSaveQueuePlace() { storeState().saveQueuePlace.release(); }

Status postSave(const PlayerTable& base, const PlayerTable& mine, uint8_t count, const StaleRule* stale) {
  const int place = myPlace();
  if (place == 0) return Status::error(kFileNotFound, "open", kSaveQueueFile);
  std::unique_ptr<File> f;
  if (Status s = openQueue(&f, false); !s) return s;
  std::string save(kSaveSize, '\0');
  auto* p = reinterpret_cast<uint8_t*>(save.data());
  encodePlayerTable(base, p);
  encodePlayerTable(mine, p + kPlayerFileSize);
  p[2 * kPlayerFileSize] = count;
  p[2 * kPlayerFileSize + 1] = stale ? 1 : 0;
  p[2 * kPlayerFileSize + 2] = static_cast<uint8_t>(stale ? stale->month : 0);
  p[2 * kPlayerFileSize + 3] = static_cast<uint8_t>(stale ? stale->exemptSlot : 0);
  if (Status s = f->writeAt(saveOffset(place), save.data(), save.size()); !s) return s;
  // The header last: a lock holder that finds it posted finds the whole save before it.
  static uint64_t counter = 0;
  uint64_t id = (static_cast<uint64_t>(::getpid()) << 32) | ++counter;
  if (Status s = writeHeader(*f, place, Header{kPosted, id, 0}); !s) return s;
  storeState().postedSaveId = id;
  return {};
}

bool postedSaveWritten() {
  const int place = myPlace();
  std::unique_ptr<File> f;
  Header headers[kPlaces + 1];
  if (place == 0 || !openQueue(&f, false).ok() || !readHeaders(*f, headers)) return false;
  const Header& h = headers[place];
  if (h.id != storeState().postedSaveId) return false;
  // A lock holder that died between the rename and its last mark left it taken: the file in place
  // tells (no one changes it while this node holds the lock, shared or not).
  return h.state == kWritten || (h.state == kTaken && h.fileId != 0 && h.fileId == env().fileId("Player.dta"));
}

void clearPostedSave() {
  const int place = myPlace();
  std::unique_ptr<File> f;
  if (place == 0 || !openQueue(&f, false).ok()) return;
  // A header that cannot be cleared would leave a save posted that this node no longer waits for.
  if (!writeHeader(*f, place, Header{}).ok()) dropSaveQueuePlace();
}

Status settleWaitingSaves() {
  std::unique_ptr<File> f;
  Header headers[kPlaces + 1];
  if (Status s = openQueue(&f, false); !s) return s.code == kFileNotFound ? Status{} : s;
  if (!readHeaders(*f, headers)) return Status::error(kDiskReadError, "read", kSaveQueueFile);
  uint64_t inPlace = 0;
  bool looked = false;
  for (int p = 1; p <= kPlaces; ++p) {
    Header h = headers[p];
    if (h.state != kTaken) continue;
    if (!looked) inPlace = env().fileId("Player.dta"), looked = true;
    h.state = inPlace != 0 && inPlace == h.fileId ? kWritten : kPosted;
    if (Status s = writeHeader(*f, p, h); !s) return s;
  }
  return {};
}

std::vector<WaitingSave> waitingSaves() {
  std::vector<WaitingSave> out;
  std::unique_ptr<File> f;
  Header headers[kPlaces + 1];
  if (!openQueue(&f, false).ok() || !readHeaders(*f, headers)) return out;
  const int mine = myPlace();
  std::string save(kSaveSize, '\0');
  for (int p = 1; p <= kPlaces; ++p) {
    if (p == mine || headers[p].state != kPosted || !isSlotLockHeld(kSaveQueueFile, p)) continue;
    std::size_t got = 0;
    if (!f->readAt(saveOffset(p), save.data(), save.size(), &got).ok() || got != save.size()) continue;
    const auto* b = reinterpret_cast<const uint8_t*>(save.data());
    WaitingSave w;
    w.place = p;
    w.id = headers[p].id;
    decodePlayerTable(b, kPlayerFileSize, w.base);
    decodePlayerTable(b + kPlayerFileSize, kPlayerFileSize, w.mine);
    w.count = b[2 * kPlayerFileSize];
    w.purges = b[2 * kPlayerFileSize + 1] != 0;
    w.stale = StaleRule{b[2 * kPlayerFileSize + 2], b[2 * kPlayerFileSize + 3]};
    out.push_back(std::move(w));
  }
  return out;
}

namespace {
Status mark(const std::vector<WaitingSave>& saves, uint8_t state, uint64_t fileId) {
  if (saves.empty()) return {};
  std::unique_ptr<File> f;
  if (Status s = openQueue(&f, false); !s) return s;
  for (const WaitingSave& w : saves)
    if (Status s = writeHeader(*f, w.place, Header{state, w.id, fileId}); !s) return s;
  return {};
}
}  // namespace

Status markTaken(const std::vector<WaitingSave>& saves, uint64_t fileId) { return mark(saves, kTaken, fileId); }
void markWritten(const std::vector<WaitingSave>& saves) { mark(saves, kWritten, 0); }
void markPostedAgain(const std::vector<WaitingSave>& saves) { mark(saves, kPosted, 0); }

}  // namespace vt
