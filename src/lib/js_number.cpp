/*
 * Converts text and JSON values to numbers as JavaScript's Number() does. js_text_to_number trims
 * JavaScript white space, handles the Infinity words, sends the 0x, 0o and 0b forms to
 * radix_integer, and gives any text matching is_decimal_literal to decimal_text_to_double. That
 * function parses with std::from_chars and, when the value is out of the double range, asks
 * magnitude_at_least_one whether the answer is infinity or zero. js_number maps each JSON kind
 * onto these rules.
 */
#include "lib/js_number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "lib/text_trim.hpp"
#include "shell/hex_digit.hpp"

namespace tessivar {
namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The JavaScript white space and line terminator code points, used to trim the text.
bool is_js_white_space(char32_t c) {
  return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

std::size_t skip_digits(std::string_view text, std::size_t i) {
  while (i < text.size() && is_digit(text[i])) ++i;
  return i;
}

// [+-]? (digits ("." digits?)? | "." digits) ([eE] [+-]? digits)?
bool is_decimal_literal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t integer_end = skip_digits(text, i);
  std::size_t digit_count = integer_end - i;
  i = integer_end;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction_end = skip_digits(text, i + 1);
    digit_count += fraction_end - (i + 1);
    i = fraction_end;
  }
  // Digits may stand on either side of the point, so "5." and ".5" pass, while "." or a sign alone
  // does not.
  if (digit_count == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent_end = skip_digits(text, i);
    // An exponent needs digits: "1e" and "1e+" fail.
    if (exponent_end == i) return false;
    i = exponent_end;
  }
  return i == text.size();
}

double radix_integer(std::string_view digits, int radix) {
  if (digits.empty()) return not_a_number;
  double value = 0;
  for (const char c : digits) {
    const int digit = shell::hex_digit_value(c);
    // Any character that is not a digit of the radix gives NaN: "0b12" fails at the 2.
    if (digit < 0 || digit >= radix) return not_a_number;
    // Accumulating in a double never overflows; past 2^53 the value is rounded at each step.
    value = value * radix + digit;
  }
  return value;
}

// For a decimal text out of the double range: whether its magnitude is at least 1.
bool magnitude_at_least_one(std::string_view text) {
  // The text is never empty here, since from_chars has just found a number in it.
  std::size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  long long leading_power = 0;
  bool found = false, in_fraction = false;
  long long integer_digits = 0, fraction_zeros = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      in_fraction = true;
      continue;
    }
    if (!found && text[i] != '0') {
      found = true;
      // The power of ten of the first nonzero digit when it lies in the fraction: "0.004" has two
      // zeros after the point, so -3.
      leading_power = in_fraction ? -(fraction_zeros + 1) : 0;
    }
    if (!in_fraction && found) ++integer_digits;
    if (in_fraction && !found) ++fraction_zeros;
  }
  if (!found) return false;
  // A nonzero integer part overrides it: "120" has three integer digits, so power 2.
  if (integer_digits > 0) leading_power = integer_digits - 1;
  long long exponent = 0;
  if (i < text.size()) {
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    for (; i < text.size(); ++i) {
      // The cap stops a very long exponent from overflowing long long.
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000'000LL);
    }
    if (negative) exponent = -exponent;
  }
  // "1e400" gives 0 + 400, at least 0, so infinity; "1e-400" gives -400, so zero.
  return leading_power + exponent >= 0;
}

}  // namespace

double decimal_text_to_double(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  // The sign is noted before '+' is dropped, since from_chars accepts '-' but not '+'.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    value = magnitude_at_least_one(text) ? infinity : 0.0;
    return negative ? -value : value;
  }
  // A parse failure or any unread trailing character gives NaN.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return not_a_number;
  return value;
}

double js_text_to_number(std::string_view text) {
  text = trim_code_points(text, is_js_white_space);
  // Empty or all-white-space text is 0.
  if (text.empty()) return 0;
  if (text == "Infinity" || text == "+Infinity") return infinity;
  if (text == "-Infinity") return -infinity;
  // A prefix needs at least one digit after it; prefixed forms take no sign, so "-0x1" falls to
  // the decimal check and is NaN.
  if (text.size() > 2 && text[0] == '0') {
    switch (text[1]) {
      case 'x':
      case 'X':
        return radix_integer(text.substr(2), 16);
      case 'o':
      case 'O':
        return radix_integer(text.substr(2), 8);
      case 'b':
      case 'B':
        return radix_integer(text.substr(2), 2);
    }
  }
  return is_decimal_literal(text) ? decimal_text_to_double(text) : not_a_number;
}

double js_number(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return 0;
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return value.get<double>();
    case nlohmann::json::value_t::string:
      return js_text_to_number(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::array:
      // An array converts through its text: its elements joined by ",", null as "".
      if (value.empty()) return 0;
      // Two or more elements are joined by a comma, which never reads as a number.
      if (value.size() > 1) return not_a_number;
      // true would read as "true" and an object as "[object Object]", neither a number; null reads
      // as "" and so 0, and a nested array recurses.
      if (value[0].is_boolean() || value[0].is_object()) return not_a_number;
      return js_number(value[0]);
    // Objects and the remaining kinds give NaN.
    default:
      return not_a_number;
  }
}

}  // namespace tessivar
