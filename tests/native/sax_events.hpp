#pragma once

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tessivar::testing {

// What a reader sees of JSON text, in order: members in their order, the kind of each number and
// a float's bits. Texts that give the same events read as the same value in any reader that keeps
// members in their order, the page's included.
inline std::vector<std::string> sax_events(std::string_view text) {
  using json = nlohmann::json;
  struct Events {
    bool null() { return add("null"); }
    bool boolean(bool v) { return add(v ? "true" : "false"); }
    bool number_integer(json::number_integer_t v) { return add("int " + std::to_string(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return add("unsigned " + std::to_string(v)); }
    bool number_float(json::number_float_t v, const std::string&) {
      return add("float " + std::to_string(std::bit_cast<std::uint64_t>(v)));
    }
    bool string(std::string& v) { return add("text " + v); }
    bool binary(json::binary_t&) { return add("binary"); }
    bool start_object(std::size_t) { return add("{"); }
    bool start_array(std::size_t) { return add("["); }
    bool key(std::string& v) { return add("key " + v); }
    bool end_object() { return add("}"); }
    bool end_array() { return add("]"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
      return add(std::string("error ") + error.what());
    }
    bool add(std::string event) {
      seen.push_back(std::move(event));
      return true;
    }
    std::vector<std::string> seen;
  } events;
  json::sax_parse(text.begin(), text.end(), &events);
  return events.seen;
}

}  // namespace tessivar::testing
