#include "platform/rename_order.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace vt {

bool mountKeepsDataOrder(const std::string& line) {
  // "36 35 98:0 /root /mnt rw,noatime shared:1 - ext4 /dev/sda1 rw,data=ordered"
  auto dash = line.find(" - ");
  if (dash == std::string::npos) return false;
  std::istringstream rest(line.substr(dash + 3));
  std::string type, source, options;
  rest >> type >> source >> options;
  if (type != "ext4") return false;
  std::istringstream opts(options);
  for (std::string o; std::getline(opts, o, ',');)
    if (o == "noauto_da_alloc" || o == "data=writeback" || o == "nodelalloc") return false;
  return true;
}

bool ext4OptionsKeepDataOrder(const std::string& options) {
  bool journalled = false;
  std::istringstream in(options);
  for (std::string o; in >> o;) {
    for (std::size_t start = 0; start <= o.size();) {
      std::size_t comma = o.find(',', start);
      std::string one = o.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (one == "data=ordered" || one == "data=journal") journalled = true;
      if (one == "noauto_da_alloc" || one == "nodelalloc" || one == "data=writeback") return false;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return journalled;
}

namespace {

// The options the ext4 driver really uses for the block device `majorMinor`: /proc/fs/ext4/<name>/
// options, where <name> is the kernel's name of the device ("vda", "dm-0"). Empty when unknown.
std::string ext4Options(const std::string& majorMinor) {
  char target[512];
  ssize_t n = ::readlink(("/sys/dev/block/" + majorMinor).c_str(), target, sizeof target - 1);
  if (n <= 0) return {};
  target[n] = '\0';
  std::string path = target;
  std::string name = path.substr(path.find_last_of('/') + 1);
  std::ifstream in("/proc/fs/ext4/" + name + "/options");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool renameKeepsDataOrder(const std::string& dir) {
  struct stat st;
  if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return false;
  std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  std::ifstream in("/proc/self/mountinfo");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string id, parent, majorMinor;
    fields >> id >> parent >> majorMinor;
    // Mounted ext4 without data=... in its options may still have no journal at all (a filesystem
    // made without one): then nothing orders the rename after the data, and only the driver's own
    // list of options tells.
    if (majorMinor == device) return mountKeepsDataOrder(line) && ext4OptionsKeepDataOrder(ext4Options(device));
  }
  return false;
}

}  // namespace vt
