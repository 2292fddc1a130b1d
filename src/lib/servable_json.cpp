#include "lib/servable_json.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

#include "lib/json_reader.hpp"

namespace tessivar {
namespace {

using json = nlohmann::json;

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Follows the reader's events without building the value, and stops at the first that the page
// would read otherwise than nlohmann writes it.
class ServableChecker {
 public:
  bool null() { return value(json(nullptr)); }
  bool boolean(bool v) { return value(json(v)); }
  // nlohmann reads a whole number with a minus sign as signed, any other as unsigned: a signed
  // zero was written "-0", which the page reads as minus zero and nlohmann writes as 0.
  bool number_integer(json::number_integer_t v) { return v != 0 && value(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return value(json(v)); }
  bool number_float(json::number_float_t v, const std::string&) { return value(json(v)); }
  bool string(std::string& v) { return value(depth_ <= 1 ? json(v) : json()); }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(json::object(), true); }
  bool start_array(std::size_t) { return open(json::array(), false); }
  bool key(std::string& name) {
    Level& level = levels_[depth_ - 1];
    if (level.has_key && name <= level.last_key) return false;
    level.has_key = true;
    level.last_key = name;
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  json& outline() { return outline_; }

 private:
  struct Level {
    bool is_object = false;
    bool has_key = false;
    std::string last_key;
  };

  // Places a value in the outline: the top level, and what sits directly inside it.
  void place(json&& v) {
    if (depth_ == 0) {
      outline_ = std::move(v);
    } else if (depth_ == 1) {
      if (levels_[0].is_object) {
        outline_[levels_[0].last_key] = std::move(v);
      } else {
        outline_.push_back(std::move(v));
      }
    }
  }

  bool value(json&& v) {
    place(std::move(v));
    return true;
  }

  bool open(json&& container, bool is_object) {
    // Deeper than read_json allows: it answers an error, not this text.
    if (depth_ == max_json_depth) return false;
    place(std::move(container));
    // A level's key buffer is kept for the next container at that depth.
    if (depth_ == levels_.size()) levels_.emplace_back();
    levels_[depth_].is_object = is_object;
    levels_[depth_].has_key = false;
    ++depth_;
    return true;
  }

  bool close() {
    --depth_;
    return true;
  }

  std::vector<Level> levels_;
  std::size_t depth_ = 0;
  json outline_;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<json> servable_json_outline(std::string_view text) {
  ServableChecker checker;
  if (!json::sax_parse(text.begin(), text.end(), &checker)) return std::nullopt;
  return std::move(checker.outline());
}

// In valid JSON a blank never stands between two tokens that would run together without it.
std::size_t write_without_json_blanks(std::string_view text, char* out) {
  std::size_t written = 0;
  bool in_text = false;
  for (std::size_t at = text.starts_with(byte_order_mark) ? byte_order_mark.size() : 0;
       at < text.size(); ++at) {
    const char c = text[at];
    if (in_text) {
      if (c == '\\' && at + 1 < text.size()) {
        // Valid JSON has the escaped character after it, inside the text.
        out[written++] = c;
        out[written++] = text[++at];
        continue;
      }
      if (c == '"') in_text = false;
    } else if (is_blank(c)) {
      continue;
    } else if (c == '"') {
      in_text = true;
    }
    out[written++] = c;
  }
  return written;
}

}  // namespace tessivar
