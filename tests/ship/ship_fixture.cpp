/*
 * Reads a file of the source tree whole and in binary mode, so picture bytes and line ends arrive
 * unchanged.
 */
#include "ship_fixture.h"

#include <fstream>
#include <sstream>

namespace vt {

std::string ShipFixture::readSource(const std::string& rel) {
  std::ifstream in(std::string(VT_SOURCE_DIR) + "/" + rel, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace vt
