#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessivar {

// Length of the padded standard Base64 text of `byte_count` bytes.
constexpr std::size_t base64_length(std::size_t byte_count) { return (byte_count + 2) / 3 * 4; }

// Appends the bytes in standard Base64 (A-Z, a-z, 0-9, "+", "/"), padded with "=", no line
// breaks. Appending in pieces gives the same text as one call as long as every piece but the
// last has a length that is a multiple of 3.
void append_base64(std::string& out, std::string_view bytes);

std::string base64_encode(std::string_view bytes);

}  // namespace tessivar
