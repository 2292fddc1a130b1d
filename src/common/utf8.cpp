#include "common/utf8.hpp"

#include <glib.h>

namespace common {
namespace {

// Length of the well-formed sequence starting at i, or 0. Written out because utf8_lossy must
// replace each maximal ill-formed subpart by one U+FFFD, which GLib's own repair does not.
std::size_t valid_sequence_length(std::string_view s, std::size_t i, std::size_t& consumed) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  consumed = 1;
  if (lead < 0x80) return 1;
  std::size_t need;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return 0;
    const unsigned char c = byte(i + k);
    if (c < low || c > high) return 0;
    low = 0x80;
    high = 0xBF;
    consumed = k + 1;
  }
  return need + 1;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes) {
  std::size_t consumed = 0;
  return bytes.empty() ? 0 : valid_sequence_length(bytes, 0, consumed);
}

std::size_t valid_utf8_prefix(std::string_view bytes) {
  std::size_t valid = 0;
  for (;;) {
    const gchar* end = nullptr;
    const auto rest = static_cast<gssize>(bytes.size() - valid);
    if (g_utf8_validate_len(bytes.data() + valid, rest, &end)) return bytes.size();
    valid = static_cast<std::size_t>(end - bytes.data());
    // GLib stops at a NUL byte, which is well-formed UTF-8.
    if (bytes[valid] != '\0') return valid;
    ++valid;
  }
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t consumed = 1;
    const std::size_t length = valid_sequence_length(bytes, i, consumed);
    if (length > 0) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      out.append("\xEF\xBF\xBD");
      i += consumed;
    }
  }
  return out;
}

}  // namespace common
