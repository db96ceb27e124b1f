// Whether a rename over an existing file reaches the disk only after the new file's data, without a
// flush asked for first.
//
// Replacing a file safely takes: write a temporary file, flush it, rename it over the old one. The
// flush is there for a power loss: on most filesystems the rename may reach the disk before the new
// file's blocks, and after the crash the name holds an empty or zero-filled file. That flush waits for
// the disk (milliseconds), and it has to happen under the file's exclusive lock, because the next
// holder must read the new version: every node that wants the file waits for the disk in turn.
//
// ext4, in its default data=ordered mode with its default auto_da_alloc, orders this itself: a rename
// that replaces an existing file makes the journal commit that records the rename wait until the new
// file's data is on disk (the kernel's ext4 documentation, "auto_da_alloc"), so a crash leaves the old
// file or the whole new one, exactly what the flush before the rename gave. There the flush can move
// after the lock: the rename happens under the lock, the flush of the new file and of the directory
// after the lock is let go, before the operation returns (so what it reports as done is on disk). On
// any other filesystem, or ext4 mounted with data=writeback or noauto_da_alloc, or ext4 made without a
// journal (there is no commit to wait for the data), or a rename that creates the name rather than
// replacing a file, the flush stays before the rename.
#pragma once

#include <string>

namespace vt {

// For files of `dir`: true only on ext4 with a journal, in data=ordered (or data=journal) mode, with
// auto_da_alloc.
bool renameKeepsDataOrder(const std::string& dir);

// The two halves of that decision (split out for the tests): one line of /proc/self/mountinfo, and the
// ext4 driver's own options of the device (/proc/fs/ext4/<device>/options, one per line), which name
// the data mode only when the filesystem has a journal.
bool mountKeepsDataOrder(const std::string& mountinfoLine);
bool ext4OptionsKeepDataOrder(const std::string& options);

}  // namespace vt
