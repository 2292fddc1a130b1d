#pragma once

#include <cstddef>
#include <string_view>

namespace tessivar {

// Length of the longest prefix of `bytes` that is well-formed UTF-8.
std::size_t valid_utf8_prefix(std::string_view bytes);

}  // namespace tessivar
