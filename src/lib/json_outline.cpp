/*
 * Checks in one streaming pass that a text is JSON and reports the outline of its top level
 * without building a value. Window gives the Scanner a view of the text, either a whole string or
 * a file descriptor read in 256 KiB pieces, and keeps the bytes between start_capture and
 * end_capture even across refills. Scanner walks values with a stack of open containers instead of
 * recursion, capturing each top-level key to spot "version" and then the raw text of that member's
 * value. outline_json_file gives nullopt whenever a read failed, even if the scan produced an
 * outline.
 */
#include "lib/json_outline.hpp"

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "lib/file_io.hpp"
#include "lib/js_number.hpp"
#include "lib/plain_text.hpp"
#include "shell/hex_digit.hpp"
#include "shell/utf8.hpp"

namespace tessivar {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_number_byte(char c) {
  return is_digit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// '-'? ('0' | [1-9][0-9]*) ('.' [0-9]+)? ([eE] [+-]? [0-9]+)?, and within the double range.
bool is_json_number(std::string_view token) {
  std::size_t i = 0;
  const auto digits_from = [&](std::size_t k) {
    while (k < token.size() && is_digit(token[k])) ++k;
    return k;
  };
  if (i < token.size() && token[i] == '-') ++i;
  if (i >= token.size() || !is_digit(token[i])) return false;
  // A leading zero stands alone: in "012" the position stops after the 0 and the final length
  // check fails.
  i = token[i] == '0' ? i + 1 : digits_from(i);
  bool whole = true;
  if (i < token.size() && token[i] == '.') {
    const std::size_t fraction_end = digits_from(i + 1);
    if (fraction_end == i + 1) return false;
    i = fraction_end;
    whole = false;
  }
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    const std::size_t exponent_end = digits_from(i);
    if (exponent_end == i) return false;
    i = exponent_end;
    whole = false;
  }
  if (i != token.size()) return false;
  // Up to 19 digits always fit a 64-bit integer; anything else must fit a double.
  constexpr std::size_t always_integer_length = 19;
  // Longer or non-whole tokens must convert to a finite double, so "1e400" is refused.
  if (whole && token.size() - (token[0] == '-') <= always_integer_length) return true;
  return std::isfinite(decimal_text_to_double(token));
}

// The text seen through a window: the whole of it, or an open file read piece by piece. Parts
// of the text can be captured as they pass.
class Window {
 public:
  // A whole-text window has no descriptor, so refill always fails and ensure succeeds only within
  // the text.
  explicit Window(std::string_view whole) : data_(whole.data()), end_(whole.size()) {}
  // A file window starts empty; its first ensure fills the buffer.
  explicit Window(int fd) : fd_(fd), buffer_(piece_size), data_(buffer_.data()) {}

  // Makes n bytes available from the position, unless the text ends first.
  bool ensure(std::size_t n) { return end_ - at_ >= n || refill(n); }
  // Valid only until the next ensure, which may move the bytes within the buffer.
  std::string_view available() const { return {data_ + at_, end_ - at_}; }
  // The caller must have ensured at least one byte.
  char front() const { return data_[at_]; }
  void advance(std::size_t n) { at_ += n; }
  bool failed() const { return failed_; }

  void start_capture() {
    captured_.clear();
    capture_from_ = at_;
    capturing_ = true;
  }
  std::string end_capture() {
    // The result is the bytes saved by refills since start_capture, followed by those still in the
    // buffer from capture_from_.
    captured_.append(data_ + capture_from_, at_ - capture_from_);
    capturing_ = false;
    return std::move(captured_);
  }

 private:
  static constexpr std::size_t piece_size = 256 << 10;

  // Moves the unread bytes to the buffer's start and reads after them; any capture is saved first,
  // since its bytes are about to move, and resumes from offset 0.
  bool refill(std::size_t n) {
    if (fd_ < 0 || failed_) return false;
    if (capturing_) {
      captured_.append(data_ + capture_from_, at_ - capture_from_);
      capture_from_ = 0;
    }
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
    while (end_ < n) {
      const auto got = read_full(fd_, std::span(buffer_.data() + end_, buffer_.size() - end_));
      // A read error is remembered so the caller can reject the result; a zero-byte read means the
      // file has ended.
      if (!got) failed_ = true;
      if (!got || *got == 0) return false;
      end_ += *got;
    }
    return true;
  }

  int fd_ = -1;
  std::vector<char> buffer_;
  // Points at the caller's text or at buffer_; at_ and end_ are offsets from it.
  const char* data_;
  std::size_t at_ = 0, end_ = 0;
  bool failed_ = false;
  bool capturing_ = false;
  // Offset in data_ from which the current capture continues after the last refill.
  std::size_t capture_from_ = 0;
  std::string captured_;
};

class Scanner {
 public:
  explicit Scanner(Window& window) : w_(window) {}

  std::optional<JsonOutline> run() {
    // A UTF-8 byte-order mark is skipped once, at the very start.
    if (w_.ensure(3) && w_.available().starts_with("\xEF\xBB\xBF")) w_.advance(3);
    JsonOutline outline;
    // One entry per open container, true for an object; empty means the value being read is the
    // top level.
    std::vector<bool> open_is_object;
    // Set while the current top-level member's key is "version"; cleared when the top level
    // closes.
    bool member_is_version = false;

    // Each turn reads one value; containers push and continue with their first item.
    for (;;) {
      skip_space();
      if (!w_.ensure(1)) return std::nullopt;
      const bool top_level = open_is_object.empty();
      const char c = w_.front();
      if (c == '{' || c == '[') {
        w_.advance(1);
        skip_space();
        // An empty container closes at once; at the top level "{}" sets both flags.
        if (w_.ensure(1) && w_.front() == (c == '{' ? '}' : ']')) {
          w_.advance(1);
          if (top_level) outline.is_empty_object = outline.is_object = c == '{';
        } else {
          if (top_level) outline.is_object = c == '{';
          open_is_object.push_back(c == '{');
          // An object's first key is read here, and the next turn reads its value.
          if (c == '{' && !member_key(top_level, member_is_version)) return std::nullopt;
          // The capture starts at the value, after the colon and the spaces following it.
          if (top_level && member_is_version) w_.start_capture();
          continue;
        }
      } else if (!scalar()) {
        return std::nullopt;
      }

      // After a value: close containers, or move to the next item.
      for (;;) {
        // True when the value just finished is a member of the top-level object; after inner
        // containers close, the loop returns here with only that object open.
        const bool ends_top_member = open_is_object.size() == 1 && open_is_object[0];
        // The capture ends before the spaces after the value, so a text value keeps its quotes; a
        // repeated "version" overwrites the earlier one.
        if (ends_top_member && member_is_version) outline.version = w_.end_capture();
        skip_space();
        if (open_is_object.empty()) {
          // After the top-level value only white space may remain; a failed read also gives
          // nullopt.
          if (w_.ensure(1) || w_.failed()) return std::nullopt;
          return outline;
        }
        if (!w_.ensure(1)) return std::nullopt;
        const bool in_object = open_is_object.back();
        const char next = w_.front();
        w_.advance(1);
        if (next == ',') {
          // In an object a comma must be followed by another key; only top-level keys are checked
          // for "version".
          if (in_object && !member_key(open_is_object.size() == 1, member_is_version)) {
            return std::nullopt;
          }
          skip_space();
          if (ends_top_member && member_is_version) w_.start_capture();
          break;
        }
        if (next != (in_object ? '}' : ']')) return std::nullopt;
        open_is_object.pop_back();
        // Closing the top level ends any version tracking.
        if (open_is_object.empty()) member_is_version = false;
      }
    }
  }

 private:
  void skip_space() {
    while (w_.ensure(1)) {
      const char c = w_.front();
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      w_.advance(1);
    }
  }

  // Reads `"key" :` and, at the top level, tells whether the key is "version".
  bool member_key(bool top_level, bool& is_version) {
    skip_space();
    if (!w_.ensure(1) || w_.front() != '"') return false;
    if (top_level) w_.start_capture();
    if (!string()) return false;
    if (top_level) {
      const std::string key = w_.end_capture();
      // A key without escapes is compared as raw text, quotes included; a key with escapes is
      // decoded by nlohmann first.
      if (key.find('\\') == std::string::npos) {
        is_version = key == "\"version\"";
      } else {
        const auto decoded = nlohmann::json::parse(key, nullptr, false);
        is_version = decoded.is_string() && decoded.get_ref<const std::string&>() == "version";
      }
    }
    skip_space();
    if (!w_.ensure(1) || w_.front() != ':') return false;
    w_.advance(1);
    skip_space();
    return true;
  }

  bool scalar() {
    switch (w_.front()) {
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
    if (!w_.ensure(word.size()) || !w_.available().starts_with(word)) return false;
    w_.advance(word.size());
    return true;
  }

  bool number() {
    std::string token;
    // Collects the whole run of number-like bytes and validates it at once, so "1-2" is read as
    // one token and refused.
    while (w_.ensure(1) && is_number_byte(w_.front())) {
      token += w_.front();
      w_.advance(1);
    }
    return is_json_number(token);
  }

  // Reads a text value from its opening quote to after its closing quote.
  bool string() {
    w_.advance(1);
    for (;;) {
      // Skips a run of ordinary bytes in bulk, stopping at the byte that needs handling.
      w_.advance(plain_text_length(w_.available(), true));
      if (!w_.ensure(1)) return false;
      const auto c = static_cast<unsigned char>(w_.front());
      if (c == '"') {
        w_.advance(1);
        return true;
      }
      if (c == '\\') {
        if (!escape()) return false;
      } else if (c >= 0x80) {
        // A UTF-8 sequence is at most 4 bytes; near the end of the text fewer may be available.
        w_.ensure(4);
        const std::size_t length = shell::utf8_sequence_length(w_.available().substr(0, 4));
        if (length == 0) return false;
        w_.advance(length);
      } else if (c < 0x20) {
        return false;
      }
      // Otherwise a new piece begins with plain text.
    }
  }

  // Reads \uXXXX; -1 when malformed.
  long code_unit() {
    // Needs six bytes: the backslash, the u and four hex digits.
    if (!w_.ensure(6)) return -1;
    const auto text = w_.available();
    if (text[0] != '\\' || text[1] != 'u') return -1;
    long unit = 0;
    for (std::size_t k = 2; k < 6; ++k) {
      const int digit = shell::hex_digit_value(text[k]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    w_.advance(6);
    return unit;
  }

  bool escape() {
    if (!w_.ensure(2)) return false;
    switch (w_.available()[1]) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        w_.advance(2);
        return true;
      case 'u': {
        const long unit = code_unit();
        // A low surrogate alone is refused; a high one must be followed at once by an escaped low
        // one.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          const long low = code_unit();
          return low >= 0xDC00 && low <= 0xDFFF;
        }
        // A malformed escape gives -1, so the text is refused.
        return unit >= 0;
      }
      default:
        return false;
    }
  }

  Window& w_;
};

}  // namespace

std::optional<JsonOutline> outline_json(std::string_view text) {
  Window window(text);
  return Scanner(window).run();
}

std::optional<JsonOutline> outline_json_file(int fd) {
  Window window(fd);
  auto outline = Scanner(window).run();
  // A read error makes ensure report the end of the text, which the scanner may take for a normal
  // end; the flag tells the two apart.
  if (window.failed()) return std::nullopt;
  return outline;
}

}  // namespace tessivar
