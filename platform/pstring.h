// Length-prefixed text of fixed capacity: one length byte and N character bytes on disk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vt {

template <std::size_t N>
class PString {
  static_assert(N >= 1 && N <= 255, "a PString holds at most 255 characters");

 public:
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kEncodedSize = N + 1;

  PString() = default;
  PString(std::string_view s) { assign(s); }  // NOLINT: texts convert freely, truncated to the capacity

  // Keeps at most N characters, as assignment to a short string does.
  void assign(std::string_view s) { text_.assign(s.substr(0, std::min(s.size(), N))); }
  PString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }

  const std::string& str() const { return text_; }
  operator const std::string&() const { return text_; }  // NOLINT
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  char operator[](std::size_t i) const { return text_[i]; }

  // Writes the length byte and the characters; the bytes past the length are zero.
  void encode(uint8_t* out) const {
    std::memset(out, 0, kEncodedSize);
    out[0] = static_cast<uint8_t>(text_.size());
    std::memcpy(out + 1, text_.data(), text_.size());
  }
  // A length byte beyond the capacity is clamped so a damaged record never reads past its field.
  void decode(const uint8_t* in) {
    std::size_t len = std::min<std::size_t>(in[0], N);
    text_.assign(reinterpret_cast<const char*>(in + 1), len);
  }

  friend bool operator==(const PString& a, const PString& b) { return a.text_ == b.text_; }
  friend bool operator==(const PString& a, std::string_view b) { return a.text_ == b; }

 private:
  std::string text_;
};

}  // namespace vt
