/*
 * Encodes bytes as padded Base64, three input bytes to four characters, through a compile-time
 * table that holds the two characters of every 12-bit half of a group, so that each group costs
 * two lookups and one 4-byte copy.
 */
#include "lib/base64.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tessivar {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two output characters of every 12-bit value, in memory order.
constexpr std::array<std::uint16_t, 4096> pair_table = [] {
  std::array<std::uint16_t, 4096> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto first = static_cast<unsigned char>(alphabet[i >> 6]);
    const auto second = static_cast<unsigned char>(alphabet[i & 63]);
    // Packed so that copying the 16-bit value to memory stores the first character before the
    // second on either byte order.
    table[i] = static_cast<std::uint16_t>(
        std::endian::native == std::endian::little ? first | (second << 8) : (first << 8) | second);
  }
  return table;
}();

// Encodes whole groups of three bytes; local pointers keep the stores from aliasing them.
char* encode_groups(const unsigned char* in, std::size_t groups, char* out) {
  for (std::size_t g = 0; g < groups; ++g, in += 3, out += 4) {
    // Example: "Man" is 0x4D616E; the high half 0x4D6 gives "TW" and the low half 0x16E gives
    // "Fu", so "TWFu".
    const std::uint32_t triple = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    const std::uint16_t pairs[2] = {pair_table[triple >> 12], pair_table[triple & 0xFFF]};
    std::memcpy(out, pairs, 4);
  }
  return out;
}

}  // namespace

void append_base64(std::string& out, std::string_view bytes) {
  const std::size_t start = out.size();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole_groups = bytes.size() / 3;
  const std::size_t rest = bytes.size() % 3;
  const std::size_t size = start + base64_length(bytes.size());
  out.resize_and_overwrite(size, [&](char* data, std::size_t) {
    char* p = encode_groups(in, whole_groups, data + start);
    if (rest > 0) {
      const unsigned char* tail = in + 3 * whole_groups;
      // A 1-byte tail "M" gives 0x4D0000 and so "TQ=="; a 2-byte tail also fills the third
      // character and pads only the fourth.
      const std::uint32_t triple =
          (std::uint32_t{tail[0]} << 16) | (rest == 2 ? std::uint32_t{tail[1]} << 8 : 0);
      p[0] = alphabet[triple >> 18];
      p[1] = alphabet[(triple >> 12) & 63];
      p[2] = rest == 2 ? alphabet[(triple >> 6) & 63] : '=';
      p[3] = '=';
    }
    return size;
  });
}

std::string base64_encode(std::string_view bytes) {
  std::string out;
  append_base64(out, bytes);
  return out;
}

}  // namespace tessivar
