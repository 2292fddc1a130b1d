#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/file_io.hpp"
#include "lib/json_reader.hpp"
#include "lib/pretty_json.hpp"
#include "lib/servable_json.hpp"
#include "sax_events.hpp"
#include "stored_state_cases.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;
using namespace std::string_literals;

// The outline of a value: every array and object inside the top level left empty.
json outline_of(const json& value) {
  if (!value.is_structured()) return value;
  json outline = value;
  for (auto& member : outline) {
    if (member.is_array()) member = json::array();
    if (member.is_object()) member = json::object();
  }
  return outline;
}

// An outline as written, with the kind of the top level and of each member (unsigned and signed
// integers compare equal as values).
std::string described(const std::optional<json>& outline) {
  if (!outline) return "refused";
  std::string kinds = std::to_string(static_cast<int>(outline->type()));
  if (outline->is_structured()) {
    for (const auto& member : *outline)
      kinds += " " + std::to_string(static_cast<int>(member.type()));
  }
  return outline->dump() + " kinds " + kinds;
}

// Where the check is sure, the text without its blanks reads, in any reader that keeps members in
// their order, as the value read_json gives written again, and the outline is that value's.
void expect_servable(const std::string& text, bool sure) {
  const auto outline = servable_json_outline(text);
  EXPECT_EQ(outline.has_value(), sure);
  if (!outline) return;
  const auto value = read_json(text, JsonShape::any);
  ASSERT_TRUE(value) << value.error();
  EXPECT_EQ(described(outline), described(outline_of(*value)));
  std::string minified(text.size(), '\0');
  minified.resize(write_without_json_blanks(text, minified.data()));
  EXPECT_EQ(sax_events(minified), sax_events(value->dump()));
}

std::string nested(std::size_t depth, const std::string& open, const std::string& close) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(ServableJson, IsSureOnlyWhereTheTextReadsAsItsValueWrittenAgain) {
  // `sure`: the text travels as it stands; elsewhere it is read and written again.
  const struct {
    std::string text;
    bool sure;
  } cases[] = {
      // Outlines and blanks.
      {R"({"a":{"b":"deep"},"c":[1,[2],"x"],"d":"text","e":1.5,"f":true,"g":null})", true},
      {R"([{"a":1},"text",2,-3,[4]])", true},
      {"{\n  \"a\": [\n    1,\n\t2\r\n  ]\n}\n", true},
      {R"( "top" )", true},
      {"true", true},
      {"null", true},
      {"12", true},
      {"{}", true},
      {"[]", true},
      // Key order, equal and escaped keys, compared byte by byte.
      {R"({"b":1,"a":2})", false},
      {R"({"a":1,"a":2})", false},
      {R"({"a":1,"\u0061":2})", false},
      {R"({"a":1,"\u0062":2})", true},
      {R"({"\u0062":1,"a":2})", false},
      {R"({"a":1,"a\u0000":2})", true},
      {R"({"a\u0000":1,"a":2})", false},
      {R"({"":1,"a":2})", true},
      {R"({"z":1,"é":2})", true},
      {R"({"é":1,"z":2})", false},
      {R"({"a":{"y":1,"x":2}})", false},
      {R"([[{"a":{"b":1,"b":1}}]])", false},
      // Zeros: the integer minus zero is refused, the float kept.
      {"[-0]", false},
      {"-0", false},
      {R"({"a":[[-0]]})", false},
      {"[0, -0]", false},
      {"[0]", true},
      {"0", true},
      {"[-0.0]", true},
      {"[-0e0]", true},
      {R"(["-0"])", true},
      {R"([0,"-0 "])", false},
      {"[-1e-400]", true},
      {"[1e-400]", true},
      // Numbers at and past the integers' range, and forms JSON refuses.
      {"[1e400]", false},
      {"[-1e400]", false},
      {"[18446744073709551615]", true},
      {"[18446744073709551616]", false},
      {"[9223372036854775807, 9223372036854775808]", true},
      {"[-9223372036854775808]", true},
      {"[-9223372036854775809]", false},
      {"[123456789012345678901234567890]", false},
      {"[1.5, 2e3, 1E-2, 0.1, 4.9e-324, 1.7976931348623157e308]", true},
      {"[3.14159265358979323846264338327950288419716939937510]", true},
      {"[1e0000000000000000000001]", true},
      {"[01]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[+1]", false},
      {"[1e]", false},
      {"[NaN]", false},
      {"[Infinity]", false},
      // Escapes.
      {R"(["\n\t\"\\\/\b\f\r"])", true},
      {R"(["\u00e9\u20AC\u0000\u001f"])", true},
      {R"(["\ud83d\ude00"])", false},
      {R"(["\uD83D\uDE00"])", false},
      {R"(["\ud800"])", false},
      {R"(["\udc00"])", false},
      {R"(["\ud800\u0041"])", false},
      {R"(["\ude00\ud83d"])", false},
      {R"(["\\ud800"])", false},
      {R"(["\u12"])", false},
      {R"(["\uzzzz"])", false},
      {R"(["\x"])", false},
      {R"(["\'"])", false},
      // UTF-8.
      {"[\"\xf0\x9f\x98\x80\"]", true},
      {"[\"\xff\"]", false},
      {"[\"\xc3\"]", false},
      {"[\"\xc0\xaf\"]", false},
      {"[\"\xed\xa0\x80\"]", false},
      {"[\"\xf4\x90\x80\x80\"]", false},
      {"[1]\xff", false},
      {"{\"\xff\":1}", false},
      // Control characters.
      {"[\"a\x01\"]", false},
      {"[\"a\tb\"]", false},
      {"[\"a\x1f\"]", false},
      {"[\"a\x7f\"]", true},
      {"[\"a\0b\"]"s, false},
      {"[1]\0"s, false},
      {"{\"a\":1}\0junk"s, false},
      {"[1] \0 "s, false},
      // Byte order mark.
      {"\xEF\xBB\xBF{\"a\":1}", true},
      {"\xEF\xBB\xBF  []", true},
      {"\xEF\xBB{}", false},
      {"\xEF\xBB\xBF\xEF\xBB\xBF{}", false},
      {" \xEF\xBB\xBF{}", false},
      {"\xEF\xBB\xBF", false},
      // Depth at and past the limit.
      {nested(max_json_depth, "[", "]"), true},
      {nested(max_json_depth + 1, "[", "]"), false},
      // Trailing and missing text, empty text and blanks.
      {"{} x", false},
      {"{}{}", false},
      {"[1]]", false},
      {"[1,]", false},
      {R"({"a":1,})", false},
      {"[1 2]", false},
      {R"({"a" 1})", false},
      {"[", false},
      {"", false},
      {" \n\t\r", false},
      {"\f[]", false},
      {"\v[]", false},
      {"[]\v", false},
  };
  for (const auto& [text, sure] : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    expect_servable(text, sure);
  }
}

TEST(ServableJson, ObjectsNestedToTheLimit) {
  std::string deepest;
  for (std::size_t i = 0; i < max_json_depth; ++i) deepest += "{\"a\":";
  deepest += "1";
  for (std::size_t i = 0; i < max_json_depth; ++i) deepest += "}";
  expect_servable(deepest, true);
  expect_servable("[" + deepest + "]", false);
}

TEST(ServableJson, EveryStoredStateAsTheStoreWritesItIsSure) {
  for (const auto& [name, stored, load] : stored_state_cases()) {
    SCOPED_TRACE(name);
    const auto value = read_json(stored, JsonShape::any);
    if (value) expect_servable(pretty_json(*value), true);
  }
}

class ServableJsonFile : public TempHome {};

TEST_F(ServableJsonFile, ReadsALargeStoredStateInPlace) {
  json notes = json::array();
  for (int i = 0; i < 200; ++i) {
    std::string body;
    for (int line = 0; line < 800; ++line) {
      body += "<p>Note " + std::to_string(i) + " line " + std::to_string(line) +
              ": \"quoted\" \\ back\tslash, caf\u00e9 \u20ac \U0001F600 \x01</p>\n";
    }
    notes.push_back({{"bodyHtml", body},
                     {"id", "note-" + std::to_string(i)},
                     {"pinned", i % 3 == 0},
                     {"updatedAt", 1700000000000 + i},
                     {"weight", -0.25 * i}});
  }
  const json state = {{"notes", notes}, {"selectedId", "note-7"}, {"theme", "dark"}, {"zoom", 0}};
  const fs::path path = store() / "state.json";
  write_file(path, pretty_json(state));

  const auto text = read_whole_file(path, servable_json_padding);
  ASSERT_TRUE(text);
  EXPECT_GE(text->capacity() - text->size(), servable_json_padding);
  EXPECT_GT(text->size(), std::size_t{10} << 20);
  expect_servable(*text, true);
}

}  // namespace
}  // namespace tessivar::testing
