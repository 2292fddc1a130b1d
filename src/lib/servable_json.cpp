#include "lib/servable_json.hpp"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "lib/json_reader.hpp"

namespace tessivar {
namespace {

using json = nlohmann::json;
using simdjson::dom::element;
using simdjson::dom::element_type;

static_assert(servable_json_padding >= simdjson::SIMDJSON_PADDING);

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Whether the text may escape a surrogate, which only the whole read is trusted to judge.
bool may_escape_surrogate(std::string_view text) {
  constexpr std::string_view surrogate_second_digits = "89abcdefABCDEF";
  for (auto at = text.find("\\u"); at != std::string_view::npos; at = text.find("\\u", at + 2)) {
    if (at + 3 < text.size() && (text[at + 2] == 'd' || text[at + 2] == 'D') &&
        surrogate_second_digits.find(text[at + 3]) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// Whether the text may hold the integer "-0", which simdjson reads as 0.
bool may_hold_minus_zero(std::string_view text) {
  constexpr std::string_view after_number = " \t\n\r,]}";
  for (auto at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
    if (at + 2 == text.size() || after_number.find(text[at + 2]) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// Walks the read value, answering false where read_json would refuse the text or might read it
// otherwise than the page.
struct OutlineWalk {
  bool saw_integer_zero = false;

  // `into` takes the outline of a value at most one container deep.
  bool check(element value, std::size_t depth, json* into) {
    switch (value.type()) {
      case element_type::ARRAY:
        return check_array(value, depth, into);
      case element_type::OBJECT:
        return check_object(value, depth, into);
      case element_type::INT64: {
        const std::int64_t number = value.get_int64().value_unsafe();
        saw_integer_zero = saw_integer_zero || number == 0;
        // nlohmann reads a whole number without a minus sign as unsigned.
        if (into) *into = number < 0 ? json(number) : json(static_cast<std::uint64_t>(number));
        return true;
      }
      case element_type::UINT64:
        if (into) *into = value.get_uint64().value_unsafe();
        return true;
      case element_type::DOUBLE: {
        const double number = value.get_double().value_unsafe();
        if (!std::isfinite(number)) return false;
        if (into) *into = number;
        return true;
      }
      case element_type::STRING:
        if (into) *into = std::string(value.get_string().value_unsafe());
        return true;
      case element_type::BOOL:
        if (into) *into = value.get_bool().value_unsafe();
        return true;
      case element_type::NULL_VALUE:
        if (into) *into = nullptr;
        return true;
    }
    return false;
  }

  bool check_array(element value, std::size_t depth, json* into) {
    if (depth == max_json_depth) return false;
    if (into) *into = json::array();
    const simdjson::dom::array items = value.get_array().value_unsafe();
    for (const element item : items) {
      if (!check(item, depth + 1, depth == 0 ? &into->emplace_back() : nullptr)) return false;
    }
    return true;
  }

  bool check_object(element value, std::size_t depth, json* into) {
    if (depth == max_json_depth) return false;
    if (into) *into = json::object();
    bool has_key = false;
    std::string_view last_key;
    const simdjson::dom::object members = value.get_object().value_unsafe();
    for (const auto [key, item] : members) {
      // Compared as std::string compares them, byte by byte.
      if (has_key && key <= last_key) return false;
      has_key = true;
      last_key = key;
      if (!check(item, depth + 1, depth == 0 ? &(*into)[std::string(key)] : nullptr)) {
        return false;
      }
    }
    return true;
  }
};

std::string_view without_byte_order_mark(std::string_view text) {
  // nlohmann skips a leading byte order mark; simdjson and the page refuse it.
  return text.starts_with(byte_order_mark) ? text.substr(byte_order_mark.size()) : text;
}

}  // namespace

std::optional<json> servable_json_outline(const std::string& text) {
  const std::string_view body = without_byte_order_mark(text);
  if (may_escape_surrogate(body)) return std::nullopt;
  simdjson::dom::parser parser;
  const bool needs_copy = text.capacity() - text.size() < servable_json_padding;
  const auto root = parser.parse(body.data(), body.size(), needs_copy);
  if (root.error()) return std::nullopt;
  OutlineWalk walk;
  json outline;
  if (!walk.check(root.value_unsafe(), 0, &outline)) return std::nullopt;
  if (walk.saw_integer_zero && may_hold_minus_zero(body)) return std::nullopt;
  return outline;
}

std::size_t write_without_json_blanks(std::string_view text, char* out) {
  const std::string_view body = without_byte_order_mark(text);
  std::size_t written = 0;
  if (simdjson::minify(body.data(), body.size(), out, written) == simdjson::SUCCESS) return written;
  // The minifier refuses only text that is no JSON, which the check never accepts.
  std::copy(body.begin(), body.end(), out);
  return body.size();
}

}  // namespace tessivar
