#include "lib/state_changes.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "file_size_limit.hpp"
#include "lib/pretty_json.hpp"
#include "lib/state_files.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

class StateChanges : public TempHome {
 protected:
  // Saves `next` whole, as every other caller does, and answers the bytes stored.
  std::string stored_whole(const json& next) {
    EXPECT_TRUE(call("save_tessivar_state", {{"state", next}}));
    return read_file(state_file());
  }

  ReplyValue save_changes(std::uint64_t base, const json& changes) {
    return call("save_tessivar_state_changes", {{"base", base}, {"changes", changes}});
  }

  // Writes the state file and loads it as the page does at start.
  void load(std::string_view text) {
    write_file(state_file(), text);
    ASSERT_TRUE(call("get_tessivar_state"));
  }
};

const ReplyValue base_gone = std::unexpected(std::string(state_base_gone));

json case_table(const char* name) {
  return json::parse(read_file(fs::path(SOURCE_DIR) / "tests/cases" / name))["cases"];
}

json shared_cases() { return case_table("state_changes.json"); }

json whole_value(const json& value) {
  return json::array({json::array({"set", json::array(), value})});
}

// The store holds each case's base, then the changes make exactly the file the whole next state
// makes.
TEST_F(StateChanges, ChangesStoreTheSameBytesAsTheWholeState) {
  for (const json& c : shared_cases()) {
    const std::string name = c["name"];
    const auto held = save_changes(0, whole_value(c["base"]));
    ASSERT_TRUE(held) << name << ": " << held.error();
    const auto saved = save_changes(held->get<std::uint64_t>(), c["changes"]);
    ASSERT_TRUE(saved) << name << ": " << saved.error();
    const std::string bytes = read_file(state_file());
    EXPECT_EQ(bytes, stored_whole(c["next"])) << name;
    EXPECT_EQ(bytes, pretty_json(c["next"])) << name;
  }
}

// The page's first changes build on the state loaded, where the store writes the same bytes from it
// as from the page's text of it: each number as a file holds it, beside the same state with the
// number as the page writes it back.
TEST_F(StateChanges, TheLoadedStateIsTheBaseOnlyWhereThePageWritesItAlike) {
  for (const json& c : case_table("javascript_numbers.json")) {
    const std::string stored = c["stored"], page = c["page"];
    const auto state_text = [](const std::string& number) {
      return R"({"version": 3, "notes": [{"id": "n", "at": [)" + number + R"(, "x"]}], "n": )" +
             number + "}";
    };
    load(state_text(stored));
    const auto saved = save_changes(0, json::array({json::array({"set", {"title"}, "T"})}));
    if (!c["held"]) {
      EXPECT_EQ(saved, base_gone) << stored;
      EXPECT_EQ(read_file(state_file()), state_text(stored)) << stored;
      continue;
    }
    ASSERT_TRUE(saved) << stored << ": " << saved.error();
    const std::string bytes = read_file(state_file());
    json whole = json::parse(state_text(page));
    whole["title"] = "T";
    EXPECT_EQ(bytes, stored_whole(whole)) << stored;
  }
}

// Only the page's first save builds on the load, and only while the file is the one answered:
// after a save of changes, a failed load, a change to the file from elsewhere or a failed save
// such changes are refused and the file kept, while the whole state is taken at any time.
TEST_F(StateChanges, TheLoadedStateIsTheBaseOfTheFirstSaveOnly) {
  const std::string stored = pretty_json({{"version", 3}, {"n", 1}});
  const json change = json::array({json::array({"set", {"n"}, 2})});
  const auto refused_and_kept = [&](const char* after) {
    const std::string before = read_file(state_file());
    EXPECT_EQ(save_changes(0, change), base_gone) << after;
    EXPECT_EQ(read_file(state_file()), before) << after;
  };
  load(stored);
  ASSERT_TRUE(save_changes(0, change));
  refused_and_kept("a save of changes");

  load(stored);
  write_file(state_file(), "{\"version\": 3,");
  ASSERT_FALSE(call("get_tessivar_state"));
  refused_and_kept("a failed load");

  load(stored);
  write_file(state_file(), pretty_json({{"version", 3}, {"n", 7}}));
  refused_and_kept("a change from elsewhere after the load");

  load(stored);
  ASSERT_FALSE(save_changes(0, json::array({json::array({"delete", {"missing"}})})));
  refused_and_kept("a failed save");

  ASSERT_TRUE(save_changes(0, whole_value({{"version", 3}, {"n", 5}})));
  EXPECT_EQ(read_file(state_file()), pretty_json({{"version", 3}, {"n", 5}}));
}

// The text with UTF-16 units [start, end) replaced, by way of GLib's UTF-16.
std::string spliced(const std::string& text, std::size_t start, std::size_t end,
                    const std::string& insert) {
  glong length = 0;
  gunichar2* units = g_utf8_to_utf16(text.data(), -1, nullptr, &length, nullptr);
  gunichar2* inserted = g_utf8_to_utf16(insert.data(), -1, nullptr, nullptr, nullptr);
  std::u16string whole(reinterpret_cast<const char16_t*>(units), length);
  whole.replace(start, end - start, reinterpret_cast<const char16_t*>(inserted));
  g_free(units);
  g_free(inserted);
  gchar* back = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(whole.data()),
                                static_cast<glong>(whole.size()), nullptr, nullptr, nullptr);
  std::string result = back;
  g_free(back);
  return result;
}

// The page's change of the UTF-16 units [start, end) of `text` to `insert`, with what it assumes
// of the text.
json text_change(const json& path, const std::string& text, std::size_t start, std::size_t end,
                 const std::string& insert) {
  glong length = 0;
  gunichar2* units = g_utf8_to_utf16(text.data(), -1, nullptr, &length, nullptr);
  gchar* replaced = end <= static_cast<std::size_t>(length)
                        ? g_utf16_to_utf8(units + start, static_cast<glong>(end - start), nullptr,
                                          nullptr, nullptr)
                        : nullptr;
  const std::uint32_t hash = stretch_hash(replaced ? replaced : "");
  g_free(units);
  g_free(replaced);
  return json::array({"text", path, start, end, insert, length, hash});
}

// Changes in a body long enough to be walked in blocks: at the first and the last unit, beside
// and over surrogate pairs, across many blocks, with texts that need escapes.
TEST_F(StateChanges, TextChangesInALongBodyStoreTheSplicedText) {
  std::string body;
  for (int i = 0; i < 300; ++i)
    body += "<p>\"R\" \xe2\x80\x9c\xc2\xa7\xe2\x80\x9d \xf0\x9d\x94\x84\t</p>";
  const json state = {{"version", 3}, {"notes", {{{"id", "n"}, {"bodyHtml", body}}}}};
  // A paragraph is 18 units; its pair is units 11 and 12.
  constexpr std::size_t paragraph = 18, pair = 11;
  const struct {
    std::size_t start, end;
    std::string text;
  } cases[] = {
      {0, 0, "Q"},
      {300 * paragraph, 300 * paragraph, "\"\\\n"},
      {200 * paragraph + pair, 200 * paragraph + pair + 2, "\xc3\xa9"},
      {150 * paragraph + pair + 2, 150 * paragraph + pair + 2, "\xf0\x9f\x98\x80\x01"},
      {5, 100 * paragraph + 3, ""},
      {40 * paragraph, 40 * paragraph + 1, "\"\xe2\x80\xa8"},
  };
  const auto save_text = [&](std::size_t start, std::size_t end, const std::string& text) {
    const auto base = save_changes(0, whole_value(state));
    EXPECT_TRUE(base);
    return save_changes(
        base ? base->get<std::uint64_t>() : 0,
        json::array({text_change({"notes", 0, "bodyHtml"}, body, start, end, text)}));
  };
  for (const auto& c : cases) {
    const auto saved = save_text(c.start, c.end, c.text);
    ASSERT_TRUE(saved) << c.start << ": " << saved.error();
    json next = state;
    next["notes"][0]["bodyHtml"] = spliced(body, c.start, c.end, c.text);
    // Compared as a whole, so that a failure does not print the long state.
    const bool stored_alike = read_file(state_file()) == pretty_json(next);
    EXPECT_TRUE(stored_alike) << c.start;
  }
  // A change that does not fit is logged and answered as a base that is gone.
  for (const std::size_t misfit : {3 * paragraph + pair + 1, 300 * paragraph + 1}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(save_text(misfit, misfit, "x"), base_gone) << misfit;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tessivar: refused the page's changes: the text change does not fit the text at "
              "[\"notes\",0,\"bodyHtml\"]\n")
        << misfit;
  }
}

// A write that fails part-way, as on a full disk, keeps the old file; the changes it held are
// not lost: the page's next save of them goes whole, as its sender does once the base is gone.
TEST_F(StateChanges, AFailedWriteKeepsTheOldFileAndTheNextSaveHoldsEveryChange) {
  json state = {{"version", 3}, {"body", std::string(4000, 'a') + "\xf0\x9d\x94\x84"}};
  const auto first = save_changes(0, whole_value(state));
  ASSERT_TRUE(first);
  const std::string stored = read_file(state_file());

  const auto failed = [&] {
    const FileSizeLimit limit(1024);
    return save_changes(first->get<std::uint64_t>(),
                        json::array({text_change({"body"}, state["body"], 4002, 4002, "typed")}));
  }();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "File too large (os error 27)");
  EXPECT_EQ(read_file(state_file()), stored);
  EXPECT_EQ(std::distance(fs::directory_iterator(store()), fs::directory_iterator()), 1);

  EXPECT_EQ(save_changes(first->get<std::uint64_t>(),
                         json::array({text_change({"body"}, state["body"], 0, 0, "more")})),
            base_gone);
  state["body"] = "more" + std::string(4000, 'a') + "\xf0\x9d\x94\x84typed";
  ASSERT_TRUE(save_changes(0, whole_value(state)));
  EXPECT_EQ(read_file(state_file()), pretty_json(state));
}

// A large workspace loaded, numbers of every kind the page writes alike included: one character
// typed in the middle of a body of text and images, then a note added in front.
TEST_F(StateChanges, ALargeWorkspaceChangedInPlaceStoresTheSameBytes) {
  std::string body;
  for (int i = 0; body.size() < (8u << 20); ++i)
    body += "<p>Rule \"62019CJ0311\" § " + std::to_string(i) + " 𝔄\t</p><img src=\"data:AAAA\">";
  json state = {{"version", 3}, {"notes", json::array()}, {"activeNoteId", "n0"}};
  for (int i = 0; i < 40; ++i)
    state["notes"].push_back(
        {{"id", "n" + std::to_string(i)}, {"bodyHtml", i == 7 ? body : "<p>x</p>"}});
  state["numbers"] = json::parse("[0.1, -0, 5e-324, 1e21, 1.5e300, -9007199254740991, 4.5]");
  load(pretty_json(state));
  const auto first = save_changes(0, json::array());
  ASSERT_TRUE(first) << first.error();

  // One character typed three quarters in, where a paragraph starts.
  const std::size_t at = body.find("<p>", 3 * body.size() / 4);
  std::size_t units = 0;
  for (std::size_t i = 0; i < at; ++i) {
    const auto byte = static_cast<unsigned char>(body[i]);
    units += (byte & 0xC0) != 0x80 ? (byte >= 0xF0 ? 2 : 1) : 0;
  }
  const auto typed =
      save_changes(first->get<std::uint64_t>(),
                   json::array({text_change({"notes", 7, "bodyHtml"}, body, units, units, "Q")}));
  ASSERT_TRUE(typed) << typed.error();
  state["notes"][7]["bodyHtml"] = body.insert(at, "Q");
  EXPECT_EQ(read_file(state_file()), pretty_json(state));

  json items = json::array({json::array({{{"id", "new"}}})});
  for (int i = 0; i < 40; ++i) items.push_back(i);
  ASSERT_TRUE(save_changes(typed->get<std::uint64_t>(),
                           json::array({json::array({"array", {"notes"}, items, 40})})));
  state["notes"].insert(state["notes"].begin(), json{{"id", "new"}});
  EXPECT_EQ(read_file(state_file()), stored_whole(state));
}

// The value of a loaded state is read after its answer: a load that comes while the value of a
// large one is still being read is the base of the first save, whether the file travels as its
// own text (keys in order) or as its value written again (keys out of order).
TEST_F(StateChanges, TheLastLoadIsTheBaseWhileAnEarlierOneIsStillRead) {
  const json large = {{"version", 3}, {"body", std::string(16u << 20, 'x')}};
  for (const char* next : {R"({"n": 1, "version": 3})", R"({"version": 3, "n": 1})"}) {
    load(pretty_json(large));
    load(next);
    ASSERT_TRUE(save_changes(0, json::array({json::array({"set", {"title"}, "T"})}))) << next;
    // Compared as a whole, so that a failure does not print the large state.
    const bool stored_next =
        read_file(state_file()) == pretty_json({{"version", 3}, {"n", 1}, {"title", "T"}});
    EXPECT_TRUE(stored_next) << next;
  }
}

TEST_F(StateChanges, ChangesOnAnotherBaseOrAfterAFailureAreRefusedAndTheFileKept) {
  const auto first = save_changes(0, whole_value({{"a", 1}}));
  ASSERT_TRUE(first);
  const std::uint64_t base = first->get<std::uint64_t>();
  const std::string stored = read_file(state_file());
  EXPECT_EQ(save_changes(base + 1, json::array()), std::unexpected(std::string(state_base_gone)));

  // A change that does not fit is refused as a base that is gone; the held state is forgotten,
  // the file stays.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(save_changes(base, json::array({json::array({"set", {"a", "b"}, 2})})), base_gone);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "tessivar: refused the page's changes: the path [\"a\",\"b\"] does not fit the "
            "state\n");
  EXPECT_EQ(read_file(state_file()), stored);
  EXPECT_EQ(save_changes(base, json::array()), std::unexpected(std::string(state_base_gone)));

  // So does a state too deep to store.
  json deep = json::array();
  for (int i = 0; i < 1500; ++i) deep = json::array({std::move(deep)});
  const auto again = save_changes(0, whole_value({{"a", 1}}));
  ASSERT_TRUE(again);
  ASSERT_FALSE(save_changes(again->get<std::uint64_t>(),
                            json::array({json::array({"set", {"deep"}, deep})})));
  EXPECT_EQ(read_file(state_file()), stored);
  EXPECT_EQ(save_changes(again->get<std::uint64_t>(), json::array()),
            std::unexpected(std::string(state_base_gone)));

  EXPECT_EQ(
      call("save_tessivar_state_changes", {{"base", -1}, {"changes", json::array()}}),
      std::unexpected(std::string(
          R"(Invalid argument "base" for command "save_tessivar_state_changes": expected a whole number)")));
}

// A whole state saved by another caller is what the page's next changes would build on: they are
// refused, and the page's whole state then lands.
TEST_F(StateChanges, AWholeStateSavedMeanwhileIsNotUndoneByChanges) {
  const auto first = save_changes(0, whole_value({{"a", 1}}));
  ASSERT_TRUE(first);
  ASSERT_TRUE(call("save_tessivar_state", {{"state", {{"a", 2}}}}));
  EXPECT_EQ(
      save_changes(first->get<std::uint64_t>(), json::array({json::array({"set", {"b"}, 1})})),
      base_gone);
  EXPECT_EQ(read_file(state_file()), pretty_json({{"a", 2}}));
}

// Each page load builds on its own load: once another page has loaded the state, the saves of the
// one before are refused, whole ones included, and the new page's first save builds on its load.
TEST_F(StateChanges, ASaveOfAPageLoadedAnewNeverLandsAfterTheNewLoad) {
  const json change = json::array({json::array({"set", {"n"}, 2})});
  const auto changes_of = [&](const char* page, std::uint64_t base, const json& list) {
    return call("save_tessivar_state_changes", {{"base", base}, {"changes", list}}, page);
  };
  write_file(state_file(), pretty_json({{"version", 3}, {"n", 1}}));
  ASSERT_TRUE(call("get_tessivar_state", json::object(), "old"));
  const auto saved = changes_of("old", 0, change);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(call("get_tessivar_state", json::object(), "new"));
  const std::string loaded = read_file(state_file());

  const ReplyValue replaced = std::unexpected(std::string(state_page_replaced));
  EXPECT_EQ(changes_of("old", saved->get<std::uint64_t>(), change), replaced);
  EXPECT_EQ(changes_of("old", 0, whole_value({{"version", 3}, {"n", 9}})), replaced);
  EXPECT_EQ(call("save_tessivar_state", {{"state", {{"n", 9}}}}, "old"), replaced);
  EXPECT_EQ(read_file(state_file()), loaded);
  ASSERT_TRUE(changes_of("new", 0, json::array({json::array({"set", {"n"}, 3})})));
  EXPECT_EQ(read_file(state_file()), pretty_json({{"version", 3}, {"n", 3}}));
}

TEST(StateChangeKinds, ChangesThatDoNotFitAreRefusedWithTheirReason) {
  const json base = {{"notes", {{{"bodyHtml", "a𝔄b"}}}}, {"n", 1}};
  const json body = {"notes", 0, "bodyHtml"};
  const std::uint32_t nothing = stretch_hash("");
  const struct {
    json change;
    const char* why;
  } cases[] = {
      {{"text", body, 0, 0, "x", 3, nothing},
       R"(the text at ["notes",0,"bodyHtml"] is not 3 units long)"},
      {{"text", body, 0, 0, "x", 5, nothing},
       R"(the text at ["notes",0,"bodyHtml"] is not 5 units long)"},
      {{"text", body, 0, 1, "x", 4, stretch_hash("b")},
       R"(the text replaced at ["notes",0,"bodyHtml"] is not the one the change holds)"},
      {{"text", body, 0, 0, "x"},
       R"(a text change is ["text", path, start, end, text, length, hash])"},
      {{"array", {"notes"}, {0}, 2}, R"(the array at ["notes"] is not 2 elements long)"},
      {{"array", {"notes"}, {0}}, R"(an array change is ["array", path, items, length])"},
      {{"same", {"notes", 0, "id"}, "a"}, R"(no member at ["notes",0,"id"])"},
      {{"same", {"n"}, 2}, R"(the value at ["n"] is not 2)"},
      {{"set", {"notes", 1, "x"}, 1}, R"(the path ["notes",1,"x"] does not fit the state)"},
      {{"set", {"n", "x"}, 1}, R"(the path ["n","x"] does not fit the state)"},
      {{"delete", {"missing"}}, R"(no member at ["missing"])"},
      {{"delete", {"notes", 0}}, R"(only an object member can be deleted, not ["notes",0])"},
      {{"text", body, 2, 2, "x", 4, nothing},
       R"(the text change does not fit the text at ["notes",0,"bodyHtml"])"},
      {{"text", body, 1, 5, "x", 5, nothing},
       R"(the text change does not fit the text at ["notes",0,"bodyHtml"])"},
      {{"text", {"n"}, 0, 0, "x", 0, nothing}, R"(no text at ["n"])"},
      {{"array", {"notes"}, {0, 0}, 1},
       "an array item is an element's index, once, or [value], not 0"},
      {{"array", {"notes"}, {1}, 1},
       "an array item is an element's index, once, or [value], not 1"},
      {{"move", {"n"}}, "unknown change move"},
      {{"set"}, R"(a change is [kind, path, ...], not ["set"])"},
  };
  for (const auto& c : cases) {
    json value = base;
    const auto applied = apply_state_changes(value, json::array({c.change}));
    ASSERT_FALSE(applied) << c.change;
    EXPECT_EQ(applied.error(), c.why);
  }
}

TEST(StateChangeKinds, Utf16PositionsMapToUtf8Offsets) {
  const std::string text = "abcdefghijk\xc3\xa9\xe2\x82\xac\xf0\x9d\x94\x84z";  // ... é € 𝔄 z
  const struct {
    std::size_t units;
    std::optional<std::size_t> offset;
  } cases[] = {{0, 0},   {9, 9},   {11, 11},          {12, 13}, {13, 16}, {14, std::nullopt},
               {15, 20}, {16, 21}, {17, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(utf8_offset(text, c.units), c.offset) << c.units;
}

// Long texts go by blocks: every position of a mixed text, with characters across the blocks'
// edges, lands where a walk character by character lands.
TEST(StateChangeKinds, Utf16PositionsInLongTextsMapAsCharacterByCharacter) {
  std::string text;
  for (int i = 0; i < 400; ++i) {
    if (i % 50 == 0) text += std::string(100, 'x');
    text += i % 3 == 0 ? "a\xf0\x9d\x94\x84" : i % 3 == 1 ? "\xe2\x80\x9c bc" : "\xc3\xa9";
  }
  std::vector<std::optional<std::size_t>> expected;
  for (std::size_t at = 0; at <= text.size();) {
    expected.emplace_back(at);
    if (at == text.size()) break;
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (bytes == 4) expected.emplace_back(std::nullopt);
    at += bytes;
  }
  expected.emplace_back(std::nullopt);
  for (std::size_t units = 0; units < expected.size(); ++units)
    ASSERT_EQ(utf8_offset(text, units), expected[units]) << units;
}

}  // namespace
}  // namespace tessivar::testing
