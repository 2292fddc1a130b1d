#include "lib/json_outline.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "lib/js_number.hpp"
#include "lib/utf8_check.hpp"

namespace tessivar {
namespace {

constexpr std::uint64_t repeat_byte(unsigned char byte) { return 0x0101010101010101ull * byte; }

// True when any of the eight bytes is below 0x20, '"', '\\' or outside ASCII.
bool has_special_byte(std::uint64_t word) {
  const auto has_zero = [](std::uint64_t v) {
    return (v - repeat_byte(0x01)) & ~v & repeat_byte(0x80);
  };
  const std::uint64_t below_space = (word - repeat_byte(0x20)) & ~word & repeat_byte(0x80);
  return (below_space | has_zero(word ^ repeat_byte('"')) | has_zero(word ^ repeat_byte('\\')) |
          (word & repeat_byte(0x80))) != 0;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::optional<JsonOutline> run() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    JsonOutline outline;
    std::vector<bool> open_is_object;
    std::size_t member_start = 0;
    bool member_is_version = false;

    // Each turn reads one value; containers push and continue with their first item.
    for (;;) {
      skip_space();
      if (at_ >= text_.size()) return std::nullopt;
      const bool top_level = open_is_object.empty();
      const char c = text_[at_];
      if (c == '{' || c == '[') {
        ++at_;
        skip_space();
        const char closing = c == '{' ? '}' : ']';
        if (at_ < text_.size() && text_[at_] == closing) {
          ++at_;
          if (top_level) outline.is_empty_object = outline.is_object = c == '{';
        } else {
          if (top_level) outline.is_object = c == '{';
          open_is_object.push_back(c == '{');
          if (c == '{' && !member_key(open_is_object.size() == 1, member_is_version)) {
            return std::nullopt;
          }
          if (open_is_object.size() == 1) member_start = at_;
          continue;
        }
      } else if (!scalar()) {
        return std::nullopt;
      }

      // After a value: close containers, or move to the next item.
      for (;;) {
        if (open_is_object.size() == 1 && open_is_object[0] && member_is_version) {
          outline.version = text_.substr(member_start, at_ - member_start);
        }
        skip_space();
        if (open_is_object.empty()) {
          if (at_ != text_.size()) return std::nullopt;
          return outline;
        }
        if (at_ >= text_.size()) return std::nullopt;
        const bool in_object = open_is_object.back();
        const char next = text_[at_++];
        if (next == ',') {
          if (in_object && !member_key(open_is_object.size() == 1, member_is_version)) {
            return std::nullopt;
          }
          skip_space();
          if (open_is_object.size() == 1) member_start = at_;
          break;
        }
        if (next != (in_object ? '}' : ']')) return std::nullopt;
        open_is_object.pop_back();
      }
    }
  }

 private:
  void skip_space() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++at_;
    }
  }

  // Reads `"key" :` and, at the top level, tells whether the key is "version".
  bool member_key(bool top_level, bool& is_version) {
    skip_space();
    const std::size_t start = at_;
    if (at_ >= text_.size() || text_[at_] != '"' || !string()) return false;
    if (top_level) {
      const auto key = text_.substr(start, at_ - start);
      if (key.find('\\') == std::string_view::npos) {
        is_version = key == "\"version\"";
      } else {
        const auto decoded = nlohmann::json::parse(key, nullptr, false);
        is_version = decoded.is_string() && decoded.get_ref<const std::string&>() == "version";
      }
    }
    skip_space();
    if (at_ >= text_.size() || text_[at_] != ':') return false;
    ++at_;
    skip_space();
    return true;
  }

  bool scalar() {
    switch (text_[at_]) {
      case '"':
        return string();
      case 't':
        return literal("true");
      case 'f':
        return literal("false");
      case 'n':
        return literal("null");
      default:
        return number();
    }
  }

  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::size_t digits_from(std::size_t i) const {
    while (i < text_.size() && is_digit(text_[i])) ++i;
    return i;
  }

  bool number() {
    const std::size_t start = at_;
    std::size_t i = at_;
    if (i < text_.size() && text_[i] == '-') ++i;
    if (i >= text_.size() || !is_digit(text_[i])) return false;
    i = text_[i] == '0' ? i + 1 : digits_from(i);
    bool whole = true;
    if (i < text_.size() && text_[i] == '.') {
      const std::size_t fraction_end = digits_from(i + 1);
      if (fraction_end == i + 1) return false;
      i = fraction_end;
      whole = false;
    }
    if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
      ++i;
      if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
      const std::size_t exponent_end = digits_from(i);
      if (exponent_end == i) return false;
      i = exponent_end;
      whole = false;
    }
    at_ = i;
    const auto token = text_.substr(start, i - start);
    // Up to 19 digits always fit a 64-bit integer; anything else must fit a double.
    constexpr std::size_t always_integer_length = 19;
    if (whole && token.size() - (token[0] == '-') <= always_integer_length) return true;
    return std::isfinite(decimal_text_to_double(token));
  }

  // Reads a text value from its opening quote to after its closing quote.
  bool string() {
    ++at_;
    for (;;) {
      while (at_ + 8 <= text_.size()) {
        std::uint64_t word;
        std::memcpy(&word, text_.data() + at_, 8);
        if (has_special_byte(word)) break;
        at_ += 8;
      }
      if (at_ >= text_.size()) return false;
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c == '\\') {
        if (!escape()) return false;
      } else if (c >= 0x80) {
        const std::size_t length = utf8_sequence_length(text_.substr(at_));
        if (length == 0) return false;
        at_ += length;
      } else if (c < 0x20) {
        return false;
      } else {
        ++at_;
      }
    }
  }

  // Reads \uXXXX after the backslash-u; -1 when malformed.
  long code_unit() {
    if (at_ + 6 > text_.size() || text_[at_] != '\\' || text_[at_ + 1] != 'u') return -1;
    long unit = 0;
    for (std::size_t k = 2; k < 6; ++k) {
      const int digit = hex_value(text_[at_ + k]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    at_ += 6;
    return unit;
  }

  bool escape() {
    if (at_ + 1 >= text_.size()) return false;
    switch (text_[at_ + 1]) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        at_ += 2;
        return true;
      case 'u': {
        const long unit = code_unit();
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          const long low = code_unit();
          return low >= 0xDC00 && low <= 0xDFFF;
        }
        return unit >= 0;
      }
      default:
        return false;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<JsonOutline> outline_json(std::string_view text) { return Scanner(text).run(); }

}  // namespace tessivar
