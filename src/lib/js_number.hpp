#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace tessivar {

// The value of a decimal number text (an optional sign, digits with an optional fraction and
// exponent): ±infinity when it is too large for a double, ±0 when too small.
double decimal_text_to_double(std::string_view text);

// JavaScript's Number(text): white space trimmed, "" is 0, decimal, "Infinity" and 0x/0o/0b
// forms; anything else is NaN.
double js_text_to_number(std::string_view text);

// JavaScript's Number(value) for a value parsed from JSON.
double js_number(const nlohmann::json& value);

}  // namespace tessivar
