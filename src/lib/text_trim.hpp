#pragma once

#include <string_view>

namespace tessivar {

using CodePointTest = bool (*)(char32_t);

// Removes the code points that pass the test from both ends of a UTF-8 text.
std::string_view trim_code_points(std::string_view text, CodePointTest is_trimmed);

// The Unicode White_Space property.
bool is_unicode_white_space(char32_t code_point);

std::string_view trim_unicode_white_space(std::string_view text);

}  // namespace tessivar
