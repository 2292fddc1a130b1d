/*
 * Writes a JSON value in indented form without recursion. A Writer gathers output in a buffer,
 * escapes strings and formats numbers, and hands pieces to the caller's sink. It also remembers
 * the first error the sink reports. write_pretty_json keeps a stack of open containers, each with
 * the iterator of its next item. Each pass of its loop either writes the next item on a new
 * indented line or closes the container on top of the stack.
 */
#include "lib/pretty_json.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "lib/plain_text.hpp"

namespace tessivar {
namespace {

using json = nlohmann::json;

// Collects the text in a buffer handed to the sink whenever it fills.
class Writer {
 public:
  // The extra capacity leaves room for single characters, which are appended without a flush
  // check.
  explicit Writer(const TextSink& sink) : sink_(sink) { buffer_.reserve(piece_size + 64); }

  void put(char c) { buffer_ += c; }
  void put(std::string_view text) {
    // A long run is sent straight to the sink after the buffer is flushed, so the output stays in
    // order without copying the run.
    if (text.size() >= piece_size) {
      flush();
      pass_on(text);
      return;
    }
    buffer_ += text;
    if (buffer_.size() >= piece_size) flush();
  }
  void put_indent(std::size_t depth) {
    static constexpr std::string_view spaces = "                                ";
    // The spaces are written in chunks of at most 32, so depth 20 gives 40 spaces as 32 plus 8.
    for (std::size_t left = 2 * depth; left > 0;) {
      const std::size_t part = std::min(left, spaces.size());
      put(spaces.substr(0, part));
      left -= part;
    }
  }

  std::expected<void, std::string> finish() {
    flush();
    if (!error_.empty()) return std::unexpected(error_);
    return {};
  }

  bool failed() const { return !error_.empty(); }

  void put_string(std::string_view text) {
    put('"');
    for (;;) {
      // Non-ASCII bytes count as plain here, so UTF-8 is copied as it is and only quotes,
      // backslashes and control bytes are escaped.
      const std::size_t plain = plain_text_length(text, false);
      put(text.substr(0, plain));
      if (plain == text.size()) break;
      put_escaped_char(static_cast<unsigned char>(text[plain]));
      text.remove_prefix(plain + 1);
    }
    put('"');
  }

  void put_scalar(const json& value) {
    switch (value.type()) {
      case json::value_t::string:
        put_string(value.get_ref<const json::string_t&>());
        return;
      case json::value_t::boolean:
        put(value.get<bool>() ? "true" : "false");
        return;
      case json::value_t::number_integer:
        put_number(value.get<json::number_integer_t>());
        return;
      case json::value_t::number_unsigned:
        put_number(value.get<json::number_unsigned_t>());
        return;
      case json::value_t::number_float:
        put_double(value.get<json::number_float_t>());
        return;
      // Only empty containers reach this point, because write_pretty_json opens non-empty ones
      // itself.
      case json::value_t::object:
        put("{}");
        return;
      case json::value_t::array:
        put("[]");
        return;
      default:
        put("null");
    }
  }

 private:
  static constexpr std::size_t piece_size = 256 << 10;

  void pass_on(std::string_view text) {
    // After the first error every later piece is dropped, so the sink sees nothing after it fails.
    if (!error_.empty() || text.empty()) return;
    if (auto passed = sink_(text); !passed) error_ = passed.error();
  }

  void flush() {
    pass_on(buffer_);
    buffer_.clear();
  }

  void put_escaped_char(unsigned char c) {
    switch (c) {
      case '"':
        put("\\\"");
        return;
      case '\\':
        put("\\\\");
        return;
      case '\b':
        put("\\b");
        return;
      case '\f':
        put("\\f");
        return;
      case '\n':
        put("\\n");
        return;
      case '\r':
        put("\\r");
        return;
      case '\t':
        put("\\t");
        return;
      default: {
        static constexpr char hex[] = "0123456789abcdef";
        const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
        put(std::string_view(escaped, sizeof escaped));
      }
    }
  }

  template <typename Number>
  void put_number(Number number) {
    char text[32];
    // Thirty-two characters hold any 64-bit integer, whose longest form is 20 digits with a sign.
    const auto result = std::to_chars(text, text + sizeof text, number);
    put(std::string_view(text, result.ptr));
  }

  void put_double(double number) {
    char text[32];
    // to_chars without a format gives the shortest text that reads back as the same double, for
    // example "3" for 3.0 and "1e+16" for 1e16.
    const auto result = std::to_chars(text, text + sizeof text, number);
    const std::string_view written(text, result.ptr);
    put(written);
    // Keep a whole double a double when it is read back.
    if (written.find_first_of(".e") == std::string_view::npos) put(".0");
  }

  const TextSink& sink_;
  std::string buffer_;
  std::string error_;
};

// next is the item to write next; when it equals cend, the container is closed.
struct OpenContainer {
  const json* container;
  json::const_iterator next;
};

}  // namespace

std::expected<void, std::string> write_pretty_json(const json& value, const TextSink& sink) {
  Writer out(sink);
  // An explicit stack keeps deep nesting off the thread's stack.
  std::vector<OpenContainer> open;
  const auto write = [&](const json& item) {
    // Opening a container only pushes it; its items are written by the loop below.
    if (item.is_structured() && !item.empty()) {
      out.put(item.is_object() ? '{' : '[');
      open.push_back({&item, item.cbegin()});
    } else {
      out.put_scalar(item);
    }
  };
  write(value);
  // The loop also stops once the sink fails, leaving the remaining containers unwritten.
  while (!open.empty() && !out.failed()) {
    const std::size_t depth = open.size();
    OpenContainer& top = open.back();
    if (top.next == top.container->cend()) {
      out.put('\n');
      // The closing bracket goes on its own line, one level less indented than the items.
      out.put_indent(depth - 1);
      out.put(top.container->is_object() ? '}' : ']');
      open.pop_back();
      continue;
    }
    // Every item except the first is preceded by a comma.
    if (top.next != top.container->cbegin()) out.put(',');
    out.put('\n');
    out.put_indent(depth);
    // The iterator is advanced before write, because write may push a new entry, which can move
    // the vector and invalidate top.
    const auto item = top.next++;
    if (top.container->is_object()) {
      out.put_string(item.key());
      out.put(": ");
    }
    write(*item);
  }
  return out.finish();
}

std::string pretty_json(const json& value) {
  std::string text;
  (void)write_pretty_json(value, [&](std::string_view piece) {
    text += piece;
    return std::expected<void, std::string>();
  });
  return text;
}

}  // namespace tessivar
