#include "lib/pretty_json.hpp"

#include "lib/plain_text.hpp"

#include <gtest/gtest.h>

namespace tessivar {
namespace {

using json = nlohmann::json;

struct PrettyCase {
  const char* name;
  json value;
  std::string text;
};

class PrettyJson : public ::testing::TestWithParam<PrettyCase> {};

TEST_P(PrettyJson, WritesTheStoredForm) {
  EXPECT_EQ(pretty_json(GetParam().value), GetParam().text);
  EXPECT_EQ(json::parse(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrettyJson,
    ::testing::Values(
        PrettyCase{"null", nullptr, "null"}, PrettyCase{"empty_object", json::object(), "{}"},
        PrettyCase{"empty_array", json::array(), "[]"},
        PrettyCase{"nesting", json::parse(R"({"b":[1,{},[]],"a":{"c":true,"d":null}})"),
                   "{\n  \"a\": {\n    \"c\": true,\n    \"d\": null\n  },\n  \"b\": [\n    1,\n"
                   "    {},\n    []\n  ]\n}"},
        PrettyCase{
            "keys_in_byte_order",
            json::parse(R"({"version":3,"notes":[],"Zed":1,"activeNoteId":null,"\u00e9":0})"),
            "{\n  \"Zed\": 1,\n  \"activeNoteId\": null,\n  \"notes\": [],\n  \"version\": 3,\n"
            "  \"\u00e9\": 0\n}"},
        PrettyCase{"escapes", json("q\" b\\ \b\f\n\r\t \x01\x1f / \x7f \u00fc\u20ac"),
                   "\"q\\\" b\\\\ \\b\\f\\n\\r\\t \\u0001\\u001f / \x7f \u00fc\u20ac\""},
        PrettyCase{"escape_at_every_offset", json("abcdefgh\"ijklmnop\nq"),
                   "\"abcdefgh\\\"ijklmnop\\nq\""},
        PrettyCase{"integer_limits", json::parse("[-9223372036854775808, 18446744073709551615, 0]"),
                   "[\n  -9223372036854775808,\n  18446744073709551615,\n  0\n]"},
        PrettyCase{"beyond_integers", json::parse("[18446744073709551616]"),
                   "[\n  18446744073709551616.0\n]"},
        PrettyCase{"fractions", json::parse("[0.1, 1.0, -0.0, 12.5, 1e300, 5e-324]"),
                   "[\n  0.1,\n  1.0,\n  -0.0,\n  12.5,\n  1e+300,\n  5e-324\n]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainTextLength, StopsAtTheFirstByteJsonMustEscapeAtAnyOffset) {
  for (const char stop : {'"', '\\', '\0', '\x1f', '\x80', '\xff'}) {
    for (std::size_t at = 0; at < 40; ++at) {
      std::string text(48, 'a');
      text[at] = stop;
      text[at + 3] = '"';
      const bool non_ascii = static_cast<unsigned char>(stop) >= 0x80;
      EXPECT_EQ(plain_text_length(text, true), at) << int(stop) << " at " << at;
      EXPECT_EQ(plain_text_length(text, false), non_ascii ? at + 3 : at)
          << int(stop) << " at " << at;
    }
  }
  EXPECT_EQ(plain_text_length(std::string(37, ' '), true), 37u);
  EXPECT_EQ(plain_text_length("\x7f~ ", true), 3u);
}

}  // namespace
}  // namespace tessivar
