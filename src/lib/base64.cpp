#include "lib/base64.hpp"

#include <array>
#include <cstdint>

namespace tessivar {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters for every 12-bit value.
constexpr std::array<std::array<char, 2>, 4096> pair_table = [] {
  std::array<std::array<char, 2>, 4096> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = {alphabet[i >> 6], alphabet[i & 63]};
  return table;
}();

}  // namespace

void append_base64(std::string& out, std::string_view bytes) {
  const std::size_t start = out.size();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole_groups = bytes.size() / 3;
  const std::size_t rest = bytes.size() % 3;
  const std::size_t size = start + base64_length(bytes.size());
  out.resize_and_overwrite(size, [&](char* data, std::size_t) {
    char* p = data + start;
    for (std::size_t g = 0; g < whole_groups; ++g, in += 3, p += 4) {
      const std::uint32_t triple =
          (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
      const auto& high = pair_table[triple >> 12];
      const auto& low = pair_table[triple & 0xFFF];
      p[0] = high[0];
      p[1] = high[1];
      p[2] = low[0];
      p[3] = low[1];
    }
    if (rest > 0) {
      const std::uint32_t triple =
          (std::uint32_t{in[0]} << 16) | (rest == 2 ? std::uint32_t{in[1]} << 8 : 0);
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
