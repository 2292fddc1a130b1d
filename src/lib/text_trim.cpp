#include "lib/text_trim.hpp"

#include <glib.h>

#include <cstddef>

namespace tessivar {
namespace {

// The code point that exactly these bytes encode, or nothing when they are not one well-formed
// sequence.
bool decode_exactly(std::string_view bytes, char32_t& code_point) {
  if (bytes.empty()) return false;
  const gunichar c = g_utf8_get_char_validated(bytes.data(), static_cast<gssize>(bytes.size()));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
  if (static_cast<std::size_t>(g_unichar_to_utf8(c, nullptr)) != bytes.size()) return false;
  code_point = c;
  return true;
}

}  // namespace

std::string_view trim_code_points(std::string_view text, CodePointTest is_trimmed) {
  while (!text.empty()) {
    const auto length = static_cast<std::size_t>(g_utf8_skip[static_cast<guchar>(text.front())]);
    char32_t code_point = 0;
    if (length > text.size() || !decode_exactly(text.substr(0, length), code_point) ||
        !is_trimmed(code_point)) {
      break;
    }
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    // The last sequence starts at most three continuation bytes before the end.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    char32_t code_point = 0;
    if (!decode_exactly(text.substr(start), code_point) || !is_trimmed(code_point)) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

// Written out: GLib's g_unichar_isspace follows another definition of space.
bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_unicode_white_space(std::string_view text) {
  return trim_code_points(text, is_unicode_white_space);
}

}  // namespace tessivar
