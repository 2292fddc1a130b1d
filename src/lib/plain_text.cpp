/*
 * Measures how many leading bytes of a text need no JSON escaping, testing 16 bytes at a time with
 * SSE2 where available, then 8 bytes at a time on little-endian machines, then byte by byte for
 * the rest. Each stage starts where the previous one stopped, so every stage sees only bytes that
 * no earlier stage has passed over.
 */
#include "lib/plain_text.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tessivar {
namespace {

// Places the byte in all eight byte lanes, so 0x20 becomes 0x2020202020202020.
constexpr std::uint64_t repeat_byte(unsigned char byte) { return 0x0101010101010101ull * byte; }

// The high bit of each byte that stops the run, exact up to the first one (a borrow can only
// mark bytes after a marked one).
std::uint64_t stop_bits(std::uint64_t word, bool stop_at_non_ascii) {
  const auto zero_bytes = [](std::uint64_t v) {
    return (v - repeat_byte(0x01)) & ~v & repeat_byte(0x80);
  };
  // A byte below 0x20 wraps when 0x20 is subtracted and so sets its high bit; a byte of 0x80 or
  // above is masked out by ~word.
  const std::uint64_t below_space = (word - repeat_byte(0x20)) & ~word & repeat_byte(0x80);
  const std::uint64_t non_ascii = stop_at_non_ascii ? word & repeat_byte(0x80) : 0;
  return below_space | zero_bytes(word ^ repeat_byte('"')) | zero_bytes(word ^ repeat_byte('\\')) |
         non_ascii;
}

bool stops(unsigned char c, bool stop_at_non_ascii) {
  return c == '"' || c == '\\' || c < 0x20 || (stop_at_non_ascii && c >= 0x80);
}

}  // namespace

std::size_t plain_text_length(std::string_view text, bool stop_at_non_ascii) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'),
                last_control = _mm_set1_epi8(0x1F);
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    // A byte is at most 0x1F exactly when its unsigned minimum with 0x1F equals itself.
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, last_control), bytes);
    const __m128i stop = _mm_or_si128(
        control, _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
    int bits = _mm_movemask_epi8(stop);
    // The movemask of the raw bytes is their high bits, which are the non-ASCII bytes.
    if (stop_at_non_ascii) bits |= _mm_movemask_epi8(bytes);
    if (bits != 0)
      return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(bits)));
  }
#endif
  // On little-endian machines the lowest set bit belongs to the earliest byte in memory, which the
  // count below relies on.
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if (const auto bits = stop_bits(word, stop_at_non_ascii); bits != 0) {
        // A stop at byte k sets bit 8k+7, so, for example, bit 23 divided by 8 gives byte 2.
        return i + static_cast<std::size_t>(std::countr_zero(bits)) / 8;
      }
    }
  }
  while (i < text.size() && !stops(static_cast<unsigned char>(text[i]), stop_at_non_ascii)) ++i;
  return i;
}

}  // namespace tessivar
