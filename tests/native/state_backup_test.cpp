#include "lib/state_backup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "lib/js_number.hpp"
#include "lib/json_outline.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

struct NumberCase {
  const char* text;
  double number;  // NaN for "not a number"
};

TEST(JsNumber, ConvertsTextsAsJavaScriptDoes) {
  const double nan = std::nan("");
  const double inf = INFINITY;
  const std::vector<NumberCase> cases = {{"3", 3},
                                         {" \n3\t", 3},
                                         {"\xC2\xA0"
                                          "3\xE2\x80\xA8",
                                          3},
                                         {"", 0},
                                         {"   ", 0},
                                         {"+3.5", 3.5},
                                         {".5", 0.5},
                                         {"5.", 5},
                                         {"1e3", 1000},
                                         {"0x1F", 31},
                                         {"0o17", 15},
                                         {"0b11", 3},
                                         {"-0x1", nan},
                                         {"0x", nan},
                                         {"Infinity", inf},
                                         {"-Infinity", -inf},
                                         {"infinity", nan},
                                         {"3px", nan},
                                         {"1e400", inf},
                                         {"-1e400", -inf},
                                         {"1e-400", 0},
                                         {"\xC2\x85"
                                          "3",
                                          nan},
                                         {"00012", 12},
                                         {"1_000", nan}};
  for (const auto& [text, number] : cases) {
    const double converted = js_text_to_number(text);
    if (std::isnan(number)) {
      EXPECT_TRUE(std::isnan(converted)) << '"' << text << "\" gave " << converted;
    } else {
      EXPECT_EQ(converted, number) << '"' << text << '"';
    }
  }
}

TEST(JsNumber, ConvertsOtherValuesAsJavaScriptDoes) {
  EXPECT_EQ(js_number(json(nullptr)), 0);
  EXPECT_EQ(js_number(json(true)), 1);
  EXPECT_EQ(js_number(json::array()), 0);
  EXPECT_EQ(js_number(json::parse(R"([["4"]])")), 4);
  EXPECT_EQ(js_number(json::parse("[null]")), 0);
  EXPECT_TRUE(std::isnan(js_number(json::parse("[1, 2]"))));
  EXPECT_TRUE(std::isnan(js_number(json::parse("[true]"))));
  EXPECT_TRUE(std::isnan(js_number(json::object())));
}

struct UsableCase {
  const char* name;
  std::string text;
  bool usable;
};

class StateUsability : public ::testing::TestWithParam<UsableCase> {};

TEST_P(StateUsability, MatchesWhatTheInterfaceLoads) {
  EXPECT_EQ(is_usable_state_text(GetParam().text), GetParam().usable) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateUsability,
    ::testing::Values(UsableCase{"version_3", R"({"notes": [{"version": 1}], "version": 3})", true},
                      UsableCase{"version_above", "{\"version\": 4.5}", true},
                      UsableCase{"version_text", "{\"version\": \" 3 \"}", true},
                      UsableCase{"version_in_array", "{\"version\": [[\"3\"]]}", true},
                      UsableCase{"escaped_key", "{\"versio\\u006e\": 3}", true},
                      UsableCase{"empty_object", " {} ", true},
                      UsableCase{"byte_order_mark", "\xEF\xBB\xBF{\"version\": 3}", true},
                      UsableCase{"last_duplicate_counts", R"({"version": 3, "version": 2})", false},
                      UsableCase{"version_2", "{\"version\": 2, \"editorFontSize\": 20}", false},
                      UsableCase{"version_missing", R"({"notes": []})", false},
                      UsableCase{"version_nested_only", R"({"a": {"version": 3}})", false},
                      UsableCase{"version_null", R"({"version": null})", false},
                      UsableCase{"version_true", R"({"version": true})", false},
                      UsableCase{"version_word", R"({"version": "three"})", false},
                      UsableCase{"array", R"([{"version": 3}])", false},
                      UsableCase{"text", R"("version")", false}, UsableCase{"null", "null", false},
                      UsableCase{"empty_file", "", false},
                      UsableCase{"truncated", R"({"version": 3, "notes": [)", false},
                      UsableCase{"trailing_garbage", R"({"version": 3} x)", false},
                      UsableCase{"control_character", "{\"version\": 3, \"a\": \"\x01\"}", false},
                      UsableCase{"bad_utf8", "{\"version\": 3, \"a\": \"\xC0\xAF\"}", false},
                      UsableCase{"lone_surrogate", R"({"version": 3, "a": "\ud800"})", false},
                      UsableCase{"number_overflow", R"({"version": 3, "a": 1e999})", false},
                      UsableCase{"leading_zero", R"({"version": 03})", false}),
    [](const auto& info) { return std::string(info.param.name); });

class OutlineOfFile : public TempHome {};

TEST_F(OutlineOfFile, ReadsPieceByPieceAsTheWholeTextReads) {
  // Shift every kind of token across the 256 KiB boundary between two pieces.
  constexpr std::size_t piece = 256 << 10;
  const std::vector<std::string> tails = {R"(", "version": "3"})",
                                          R"(", "versio\u006e": [3]})",
                                          R"(\ud83d\ude00", "version": 3})",
                                          "\xF0\x9F\x98\x80\", \"version\": 12345678901234567890}",
                                          R"(", "version": 2})",
                                          R"(\ud83d", "version": 3})",
                                          R"(", "version": 1e999})"};
  const fs::path file = home / "state.json";
  for (const auto& tail : tails) {
    for (std::size_t shift = 0; shift < 24; ++shift) {
      const std::string text = "{\"a\": \"" + std::string(piece - 24 + shift, 'x') + tail;
      write_file(file, text);
      const auto whole = outline_json(text);
      const int fd = ::open(file.c_str(), O_RDONLY);
      const auto pieces = outline_json_file(fd);
      ::close(fd);
      ASSERT_EQ(pieces.has_value(), whole.has_value()) << tail << " shifted " << shift;
      if (whole) {
        EXPECT_EQ(pieces->version, whole->version) << tail << " shifted " << shift;
      }
    }
  }
  EXPECT_EQ(outline_json(R"({"version": [ 3 ], "a": 1})")->version, "[ 3 ]");
}

class UnusableStateBackup : public TempHome {
 protected:
  fs::path state_file() const { return store() / "tessivar_state.json"; }

  std::vector<fs::path> kept_files() const {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(store())) {
      if (entry.path().filename().string().starts_with("tessivar_state.unusable-")) {
        kept.push_back(entry.path());
      }
    }
    return kept;
  }

  void save(const json& state) { ASSERT_TRUE(call("save_tessivar_state", {{"state", state}})); }
};

TEST_F(UnusableStateBackup, KeepsEachUnusableFileUnderANewName) {
  const json workspace = {{"version", 3}, {"notes", json::array()}};
  const std::vector<std::string> unusable = {"{\"version\": 2, \"notes\": [\"old\"]}",
                                             "not json \xff", "[1, 2]", "{\"version\": 2}"};
  for (const auto& content : unusable) {
    write_file(state_file(), content);
    save(workspace);
    EXPECT_EQ(call("get_tessivar_state").value(), workspace);
  }
  const auto kept = kept_files();
  ASSERT_EQ(kept.size(), unusable.size());
  std::vector<std::string> contents;
  for (const auto& path : kept) contents.push_back(read_file(path));
  EXPECT_THAT(contents, ::testing::UnorderedElementsAreArray(unusable));
}

TEST_F(UnusableStateBackup, UsableFilesAndTheFirstStartAreReplacedWithoutCopies) {
  save(json::object());
  save({{"version", 3}});
  save({{"version", "3"}});
  save(json::array());
  EXPECT_TRUE(kept_files().empty());
}

}  // namespace
}  // namespace tessivar::testing
