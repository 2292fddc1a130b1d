/*
 * Measures how much of a byte string is well-formed UTF-8, skipping ASCII runs eight bytes at a
 * time.
 */
#include "lib/utf8_check.hpp"

#include <cstdint>
#include <cstring>

#include "shell/utf8.hpp"

namespace tessivar {

std::size_t valid_utf8_prefix(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (i + 8 <= bytes.size()) {
      std::uint64_t word;
      // memcpy reads the eight bytes without needing alignment. A word with no high bit set is all
      // ASCII.
      std::memcpy(&word, bytes.data() + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const std::size_t length = shell::utf8_sequence_length(bytes.substr(i));
    // A length of 0 ends the prefix just before byte i.
    if (length == 0) return i;
    i += length;
  }
  return i;
}

}  // namespace tessivar
