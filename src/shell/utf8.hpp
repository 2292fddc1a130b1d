#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

// Length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when it is ill-formed
// (or empty).
std::size_t utf8_sequence_length(std::string_view bytes);

// Returns the bytes as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace shell
