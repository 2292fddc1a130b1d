/*
 * Parses JSON text into a value through nlohmann's SAX interface, checking as it goes that the
 * value has the requested JsonShape and nests no deeper than max_json_depth. CountingIterator
 * counts every character the parser consumes into a shared counter; ShapedBuilder reads it to
 * place errors at a line and column, and read_json uses it afterwards to refuse text left after
 * the value. Errors come back as text: nlohmann's message without its tag, or the builder's own
 * type and depth messages.
 */
#include "lib/json_reader.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

#include "shell/json_depth.hpp"

namespace tessivar {
namespace {

using json = nlohmann::json;

// The kind names used in type error messages and by json_kind_name; the shape check compares kinds
// by these names.
constexpr std::string_view null_name = "null", boolean_name = "a boolean", number_name = "a number",
                           text_name = "a text", array_name = "an array", object_name = "an object";

// A character iterator that tells how far the parser has read.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // Every copy shares one counter, so the count survives the parser copying the iterator.
  CountingIterator(const char* position, std::size_t* consumed)
      : position_(position), consumed_(consumed) {}
  reference operator*() const { return *position_; }
  CountingIterator& operator++() {
    ++position_;
    ++*consumed_;
    return *this;
  }
  CountingIterator operator++(int) {
    auto before = *this;
    ++*this;
    return before;
  }
  // Equality compares positions only, so the end iterator is matched whatever the count.
  bool operator==(const CountingIterator& other) const { return position_ == other.position_; }

 private:
  const char* position_;
  std::size_t* consumed_;
};

// "at line L, column C" for the reader having consumed `consumed` characters (the end of the
// text counts as one), as nlohmann counts them.
std::string position_text(std::string_view text, std::size_t consumed) {
  const std::string_view read = text.substr(0, std::min(consumed, text.size()));
  const auto lines = std::count(read.begin(), read.end(), '\n');
  const auto last_break = read.rfind('\n');
  // A count past the end of the text adds one more column for the end.
  const std::size_t column = consumed - (last_break == std::string_view::npos ? 0 : last_break + 1);
  return "at line " + std::to_string(lines + 1) + ", column " + std::to_string(column);
}

// nlohmann's message without its "[json.exception.…] " tag and its own position.
std::string reader_description(const nlohmann::detail::exception& error) {
  std::string_view message = error.what();
  // Drops everything through the first "] ", the exception's tag.
  if (const auto tag_end = message.find("] "); tag_end != std::string_view::npos) {
    message.remove_prefix(tag_end + 2);
  }
  if (message.starts_with("parse error")) {
    // For parse errors also drops nlohmann's own position, which ends at the first ": ".
    if (const auto colon = message.find(": "); colon != std::string_view::npos) {
      message.remove_prefix(colon + 2);
    }
  }
  return std::string(message);
}

// Builds the value while checking its shape: with a shape other than `any`, the top level must
// be the container and every value directly inside it a text.
class ShapedBuilder {
 public:
  ShapedBuilder(std::string_view text, JsonShape shape, const std::size_t* consumed)
      : text_(text), shape_(shape), consumed_(consumed) {}

  bool null() { return add(json(nullptr), null_name); }
  bool boolean(bool value) { return add(json(value), boolean_name); }
  bool number_integer(json::number_integer_t value) { return add(json(value), number_name); }
  bool number_unsigned(json::number_unsigned_t value) { return add(json(value), number_name); }
  bool number_float(json::number_float_t value, const std::string&) {
    return add(json(value), number_name);
  }
  bool string(std::string& value) { return add(json(std::move(value)), text_name); }
  // A binary value is checked for shape under the null name.
  bool binary(json::binary_t& value) { return add(json::binary(std::move(value)), null_name); }
  bool start_object(std::size_t) { return open(json::object(), object_name); }
  bool start_array(std::size_t) { return open(json::array(), array_name); }
  bool key(std::string& name) {
    // The member's slot is made now and filled by the next value; a repeated key reuses its slot,
    // so the last value wins.
    pending_member_ = &(*open_.back())[name];
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) {
    // Returning false stops the parse, and read_json answers with this error.
    error_ = reader_description(error) + " " + position_text(text_, position);
    return false;
  }

  json& result() { return root_; }
  const std::string& error() const { return error_; }

 private:
  bool shape_allows(std::string_view kind) {
    if (shape_ == JsonShape::any) return true;
    // Only two levels are constrained: the top must be the chosen container and each value
    // directly in it a text, which can hold nothing deeper.
    const std::string_view expected =
        open_.empty() ? (shape_ == JsonShape::object_of_texts ? object_name : array_name)
                      : text_name;
    if (kind == expected) return true;
    error_ = "type error: expected " + std::string(expected) + ", found " + std::string(kind) +
             " " + position_text(text_, value_end(kind));
    return false;
  }

  // Characters up to the last one of the value just read. The reader looks one character past a
  // number, unless the number ends the text.
  std::size_t value_end(std::string_view kind) const {
    const std::size_t consumed = *consumed_;
    // For "[12]" the number is reported with the ] already consumed, 4 characters; the ] is not a
    // number character, so the position is 3, the last digit.
    if (kind != number_name || consumed == 0) return consumed;
    const char last = text_[consumed - 1];
    const bool ends_number = (last >= '0' && last <= '9') || last == '.' || last == 'e' ||
                             last == 'E' || last == '+' || last == '-';
    return ends_number ? consumed : consumed - 1;
  }

  // Returns where the value now lives so open can keep a pointer to a new container; an array only
  // grows while it is the innermost open container, so no pointer held in open_ points into
  // storage that moves.
  json* place(json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    if (open_.back()->is_array()) {
      open_.back()->push_back(std::move(value));
      return &open_.back()->back();
    }
    *pending_member_ = std::move(value);
    return pending_member_;
  }

  bool add(json&& value, std::string_view kind) {
    if (!shape_allows(kind)) return false;
    place(std::move(value));
    return true;
  }

  bool open(json&& container, std::string_view kind) {
    if (!shape_allows(kind)) return false;
    // open_ already holds max_json_depth containers, so this one would be a level too many.
    if (open_.size() == max_json_depth) {
      error_ = too_deep_description() + " " + position_text(text_, *consumed_);
      return false;
    }
    open_.push_back(place(std::move(container)));
    return true;
  }

  bool close() {
    // Only pops, since the parser itself checks that brackets match.
    open_.pop_back();
    return true;
  }

  std::string_view text_;
  JsonShape shape_;
  const std::size_t* consumed_;
  json root_;
  std::vector<json*> open_;
  json* pending_member_ = nullptr;
  std::string error_;
};

}  // namespace

std::string too_deep_description() {
  return "nesting too deep: more than " + std::to_string(max_json_depth) +
         " levels of arrays and objects";
}

// Checks a value already built against the same limit the builder enforces while reading.
bool nests_too_deep(const json& value) { return shell::nests_deeper_than(value, max_json_depth); }

std::string_view json_kind_name(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return null_name;
    case json::value_t::boolean:
      return boolean_name;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return number_name;
    case json::value_t::string:
      return text_name;
    case json::value_t::array:
      return array_name;
    case json::value_t::object:
      return object_name;
    // Binary and discarded values are named as null, as the builder does.
    default:
      return null_name;
  }
}

std::expected<json, std::string> read_json(std::string_view text, JsonShape shape) {
  std::size_t consumed = 0;
  ShapedBuilder builder(text, shape, &consumed);
  const CountingIterator first(text.data(), &consumed);
  const CountingIterator last(text.data() + text.size(), &consumed);
  // sax_parse returns false on a syntax error and when a builder callback refuses a value;
  // builder.error() holds the message in both cases.
  if (!json::sax_parse(first, last, &builder)) return std::unexpected(builder.error());
  // nlohmann's reader takes a NUL byte for the end of the text, and reads nothing after it.
  if (consumed < text.size() || (consumed > 0 && text[consumed - 1] == '\0'))
    return std::unexpected(
        "syntax error while parsing value - unexpected text after the value; expected end "
        "of input " +
        position_text(text, consumed));
  // The built value is moved out of the builder.
  return std::move(builder.result());
}

}  // namespace tessivar
