#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// Length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when it is ill-formed
// (or empty).
std::size_t utf8_sequence_length(std::string_view bytes);

// Length of the longest prefix of `bytes` that is well-formed UTF-8 (NUL bytes included).
std::size_t valid_utf8_prefix(std::string_view bytes);

// Returns the bytes as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace common
