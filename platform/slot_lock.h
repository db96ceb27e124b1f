// Locks on numbered slots of a lock file: slot n is byte n of the file, locked exclusively with a POSIX
// open-file-description lock. The player file uses one per player slot (Player.Lck), held by the node
// whose caller plays that player for the whole visit, so a second node cannot seat the same player.
//
// Like the visit lock (visit_lock.h) the lock belongs to the descriptor kept in the SlotLock and the
// kernel drops it when the process ends in any way, a kill -9 included; nothing has to be cleaned up.
// OFD locks of two descriptors conflict even inside one process, so isSlotLockHeld() also sees the
// locks this process holds through another SlotLock.
#pragma once

#include <string>

#include "platform/status.h"

namespace vt {

class SlotLock {
 public:
  SlotLock() = default;
  ~SlotLock() { release(); }
  SlotLock(SlotLock&& other) noexcept : fd_(other.fd_), slot_(other.slot_) { other.fd_ = -1; other.slot_ = 0; }
  SlotLock& operator=(SlotLock&& other) noexcept;
  SlotLock(const SlotLock&) = delete;
  SlotLock& operator=(const SlotLock&) = delete;

  bool held() const { return fd_ >= 0; }
  int slot() const { return slot_; }
  void release();

 private:
  friend Status tryHoldSlotLock(const std::string&, int, SlotLock*);
  int fd_ = -1;
  int slot_ = 0;
};

// Takes slot `slot` (1..255) of the lock file in the game directory without waiting, creating the file
// when missing. kAccessDenied with op "lock" when another descriptor holds the slot; the open's error
// when the file can be neither opened nor created.
Status tryHoldSlotLock(const std::string& lockFile, int slot, SlotLock* lock);

// Whether any descriptor (of any process, this one included) holds the slot.
bool isSlotLockHeld(const std::string& lockFile, int slot);

}  // namespace vt
