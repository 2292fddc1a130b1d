#pragma once

#include <cstddef>
#include <string_view>

namespace tessivar {

// Length of the run at the start of `text` that holds no '"', no '\\' and no byte below 0x20,
// nor (with stop_at_non_ascii) a byte of 0x80 or above: the bytes a JSON text carries as they are.
std::size_t plain_text_length(std::string_view text, bool stop_at_non_ascii);

}  // namespace tessivar
