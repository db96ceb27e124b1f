#include "platform/rename_order.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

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

bool renameKeepsDataOrder(const std::string& dir) {
  struct stat st;
  if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return false;
  std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  std::ifstream in("/proc/self/mountinfo");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string id, parent, majorMinor;
    fields >> id >> parent >> majorMinor;
    if (majorMinor == device) return mountKeepsDataOrder(line);
  }
  return false;
}

}  // namespace vt
