#include "lib/text_trim.hpp"

#include <cstddef>
#include <optional>

namespace tessivar {
namespace {

std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The code point encoded by exactly these bytes, or nullopt when they are not one sequence.
std::optional<char32_t> decode(std::string_view bytes) {
  if (bytes.empty() || sequence_length(static_cast<unsigned char>(bytes[0])) != bytes.size()) {
    return std::nullopt;
  }
  static constexpr unsigned char lead_masks[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code_point = static_cast<unsigned char>(bytes[0]) & lead_masks[bytes.size()];
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return code_point;
}

}  // namespace

std::string_view trim_code_points(std::string_view text, CodePointTest is_trimmed) {
  while (!text.empty()) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(text.front()));
    const auto code_point = length <= text.size() ? decode(text.substr(0, length)) : std::nullopt;
    if (!code_point || !is_trimmed(*code_point)) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    const auto code_point = decode(text.substr(start));
    if (!code_point || !is_trimmed(*code_point)) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_unicode_white_space(std::string_view text) {
  return trim_code_points(text, is_unicode_white_space);
}

}  // namespace tessivar
