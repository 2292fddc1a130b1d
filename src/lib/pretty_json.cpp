#include "lib/pretty_json.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tessivar {
namespace {

using json = nlohmann::json;

constexpr std::uint64_t repeat_byte(unsigned char byte) { return 0x0101010101010101ull * byte; }

// True when any of the eight bytes is below 0x20, '"' or '\\'.
bool needs_escape(std::uint64_t word) {
  const auto has_zero = [](std::uint64_t v) {
    return (v - repeat_byte(0x01)) & ~v & repeat_byte(0x80);
  };
  const std::uint64_t below_space = (word - repeat_byte(0x20)) & ~word & repeat_byte(0x80);
  return (below_space | has_zero(word ^ repeat_byte('"')) | has_zero(word ^ repeat_byte('\\'))) !=
         0;
}

void append_escaped_char(std::string& out, unsigned char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default: {
      static constexpr char hex[] = "0123456789abcdef";
      const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
      out.append(escaped, sizeof escaped);
    }
  }
}

void append_string(std::string& out, std::string_view text) {
  out += '"';
  const char* run = text.data();
  const char* p = run;
  const char* const end = text.data() + text.size();
  while (p < end) {
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (!needs_escape(word)) {
        p += 8;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == '"' || c == '\\') {
      out.append(run, p);
      append_escaped_char(out, c);
      run = p + 1;
    }
    ++p;
  }
  out.append(run, end);
  out += '"';
}

template <typename Number>
void append_number(std::string& out, Number number) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(buffer, result.ptr);
}

void append_double(std::string& out, double number) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  const std::string_view text(buffer, result.ptr);
  out += text;
  // Keep a whole double a double when it is read back.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void append_scalar(std::string& out, const json& value) {
  switch (value.type()) {
    case json::value_t::string:
      append_string(out, value.get_ref<const json::string_t&>());
      return;
    case json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case json::value_t::number_integer:
      append_number(out, value.get<json::number_integer_t>());
      return;
    case json::value_t::number_unsigned:
      append_number(out, value.get<json::number_unsigned_t>());
      return;
    case json::value_t::number_float:
      append_double(out, value.get<json::number_float_t>());
      return;
    case json::value_t::object:
      out += "{}";
      return;
    case json::value_t::array:
      out += "[]";
      return;
    default:
      out += "null";
  }
}

struct OpenContainer {
  const json* container;
  json::const_iterator next;
};

}  // namespace

void append_pretty_json(std::string& out, const json& value) {
  // An explicit stack, so that deep nesting cannot exhaust the thread's stack.
  std::vector<OpenContainer> open;
  const auto write = [&](const json& item) {
    if (item.is_structured() && !item.empty()) {
      out += item.is_object() ? '{' : '[';
      open.push_back({&item, item.cbegin()});
    } else {
      append_scalar(out, item);
    }
  };
  write(value);
  while (!open.empty()) {
    const std::size_t depth = open.size();
    OpenContainer& top = open.back();
    if (top.next == top.container->cend()) {
      out += '\n';
      out.append(2 * (depth - 1), ' ');
      out += top.container->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (top.next != top.container->cbegin()) out += ',';
    out += '\n';
    out.append(2 * depth, ' ');
    const auto item = top.next++;
    if (top.container->is_object()) {
      append_string(out, item.key());
      out += ": ";
    }
    write(*item);
  }
}

std::string pretty_json(const json& value) {
  std::string out;
  append_pretty_json(out, value);
  return out;
}

}  // namespace tessivar
