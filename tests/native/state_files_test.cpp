/*
 * Checks the store's commands through the fixture's call(), which answers a value or an error
 * text: the whole state, the saved CELEX list and the notes, as the files they write and the
 * errors they give. StateFiles is the TempHome fixture, which also supplies store(), state_file(),
 * read_file and write_file. Saves are compared with the written text byte for byte. Reads are
 * checked against hand-made broken files, which must stay exactly as they were. Failed saves are
 * checked against the folder listing, and a read-ahead of the state made by
 * read_tessivar_state_ahead must give way to a file that changed after it.
 */
#include "lib/state_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "file_size_limit.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

using StateFiles = TempHome;

// Keys come out sorted by byte value at every level, so "Zeta" precedes "activeNoteId" because 'Z'
// is below 'a', and the note's own keys are sorted too; indentation is two spaces per level and
// the quotes inside bodyHtml stay escaped.
TEST_F(StateFiles, StateRoundTripsWithSortedKeysAtEveryDepth) {
  const json state = json::parse(R"({"version": 3,
    "notes": [{"title": "T", "id": "note-1", "bodyHtml": "<p class=\"x\">a</p>"}],
    "activeNoteId": "note-1", "Zeta": 1})");
  // A successful save answers null rather than an empty object.
  ASSERT_EQ(call("save_tessivar_state", {{"state", state}}).value(), nullptr);
  EXPECT_EQ(read_file(state_file()),
            "{\n  \"Zeta\": 1,\n  \"activeNoteId\": \"note-1\",\n  \"notes\": [\n    {\n"
            "      \"bodyHtml\": \"<p class=\\\"x\\\">a</p>\",\n      \"id\": \"note-1\",\n"
            "      \"title\": \"T\"\n    }\n  ],\n  \"version\": 3\n}");
  EXPECT_EQ(call("get_tessivar_state").value(), state);
}

TEST_F(StateFiles, AReadAheadAnswersTheFirstLoadOnlyWhileTheFileIsUnchanged) {
  write_file(state_file(), R"({"version": 3, "a": 1})");
  read_tessivar_state_ahead();
  // Nothing changed since the read-ahead, so the first load may be answered from it.
  EXPECT_EQ(call("get_tessivar_state").value(), json({{"version", 3}, {"a", 1}}));
  write_file(state_file(), R"({"version": 3, "a": 2})");
  // The file was rewritten after the read-ahead, so the load must read it again and give a = 2,
  // not the earlier a = 1.
  EXPECT_EQ(call("get_tessivar_state").value(), json({{"version", 3}, {"a", 2}}));

  read_tessivar_state_ahead();
  // A save made through the command also outdates a pending read-ahead; the load that follows
  // gives the saved a = 3.
  ASSERT_TRUE(call("save_tessivar_state", {{"state", {{"version", 3}, {"a", 3}}}}).has_value());
  EXPECT_EQ(call("get_tessivar_state").value(), json({{"version", 3}, {"a", 3}}));

  // Changed by another program after the read ahead, or made only then: read again.
  read_tessivar_state_ahead();
  write_file(state_file(), R"({"version": 3, "a": 40})");
  EXPECT_EQ(call("get_tessivar_state").value(), json({{"version", 3}, {"a", 40}}));
  fs::remove(state_file());
  // This read-ahead finds no file at all; a file made afterwards must still be read rather than
  // answered as absent.
  read_tessivar_state_ahead();
  write_file(state_file(), R"({"version": 3, "a": 5})");
  EXPECT_EQ(call("get_tessivar_state").value(), json({{"version", 3}, {"a", 5}}));
}

TEST_F(StateFiles, AnyValueIsStoredAsItIs) {
  // Null, an array, a string and an empty object are all saved and read back unchanged, so the
  // state is not checked to be an object or to carry a version.
  for (const json& value : {json(nullptr), json::array({1, "a"}), json("text"), json::object()}) {
    ASSERT_TRUE(call("save_tessivar_state", {{"state", value}}).has_value());
    EXPECT_EQ(call("get_tessivar_state").value(), value);
  }
  // The loop ends with the empty object, which is written as "{}" on one line rather than broken
  // over lines.
  EXPECT_EQ(read_file(state_file()), "{}");
}

TEST_F(StateFiles, SavedCelexIsSortedByBytesWithoutRepeats) {
  // The input repeats "b" and holds an empty string; the result orders "" < "B" < "a" < "b" by
  // byte value, drops the repeat and keeps the empty string.
  ASSERT_TRUE(call("save_saved_celex", {{"celexes", {"b", "a", "b", "B", ""}}}).has_value());
  EXPECT_EQ(read_file(store() / "saved_celex.json"), "[\n  \"\",\n  \"B\",\n  \"a\",\n  \"b\"\n]");
  EXPECT_EQ(call("get_saved_celex").value(), json({"", "B", "a", "b"}));
}

TEST_F(StateFiles, NotesRoundTrip) {
  // Notes map a key to its text; an entry whose text is empty is kept, not dropped.
  ASSERT_TRUE(call("save_notes", {{"notes", {{"62019CJ0001", "note"}, {"b", ""}}}}).has_value());
  EXPECT_EQ(call("get_notes").value(), json({{"62019CJ0001", "note"}, {"b", ""}}));
}

TEST_F(StateFiles, AbsentFilesGiveDefaultsWithoutCreatingThem) {
  EXPECT_EQ(call("get_tessivar_state").value(), json::object());
  EXPECT_EQ(call("get_notes").value(), json::object());
  EXPECT_EQ(call("get_saved_celex").value(), json::array());
  // Reads of missing files answer an empty object or array and leave the store folder empty.
  EXPECT_TRUE(fs::is_empty(store()));
}

// One broken file: the command that reads it, its name under the store, its exact bytes and the
// exact error text expected.
struct ReadCase {
  const char* name;
  const char* command;
  const char* file;
  std::string content;
  std::string error;
};

class UnreadableFiles : public StateFiles, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(UnreadableFiles, AnswerTheReadersMessageAndStayUntouched) {
  const auto& param = GetParam();
  write_file(store() / param.file, param.content);
  const auto reply = call(param.command);
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), param.error);
  // Comparing with what was written shows that a failed read neither repairs nor removes the file.
  EXPECT_EQ(read_file(store() / param.file), param.content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFiles,
    ::testing::Values(
        ReadCase{"empty", "get_tessivar_state", "tessivar_state.json", "",
                 "syntax error while parsing value - unexpected end of input; expected '[', '{', "
                 "or a literal at line 1, column 1"},
        ReadCase{"trailing_comma", "get_tessivar_state", "tessivar_state.json", "{\n  \"a\": 1,\n}",
                 "syntax error while parsing object key - unexpected '}'; expected string literal "
                 "at line 3, column 1"},
        ReadCase{"not_utf8", "get_tessivar_state", "tessivar_state.json", "{\"a\": \"\xff\"}",
                 "File is not valid UTF-8: invalid byte sequence at offset 7"},
        ReadCase{"not_utf8_after_a_nul", "get_tessivar_state", "tessivar_state.json",
                 std::string("{\"a\": \"\0\xff\"}", 11),
                 "File is not valid UTF-8: invalid byte sequence at offset 8"},
        ReadCase{"nul_after_the_state", "get_tessivar_state", "tessivar_state.json",
                 std::string("{\n  \"a\": 1\n}\0", 13),
                 "syntax error while parsing value - unexpected text after the value; expected "
                 "end of input at line 3, column 2"},
        ReadCase{"nul_after_the_notes", "get_notes", "notes.json",
                 std::string("{\"a\": \"b\"}\0{\"c\": \"d\"}", 21),
                 "syntax error while parsing value - unexpected text after the value; expected "
                 "end of input at line 1, column 11"},
        ReadCase{"nul_after_the_celex", "get_saved_celex", "saved_celex.json",
                 std::string("[\"a\"] \0", 7),
                 "syntax error while parsing value - unexpected text after the value; expected "
                 "end of input at line 1, column 7"},
        ReadCase{"number_overflow", "get_tessivar_state", "tessivar_state.json", "[1e400]",
                 "number overflow parsing '1e400' at line 1, column 6"},
        ReadCase{"celex_object", "get_saved_celex", "saved_celex.json", "{\"a\": \"b\"}",
                 "type error: expected an array, found an object at line 1, column 1"},
        ReadCase{"celex_number_element", "get_saved_celex", "saved_celex.json",
                 "[\n  \"a\",\n  12\n]",
                 "type error: expected a text, found a number at line 3, column 4"},
        ReadCase{"notes_number_at_end", "get_notes", "notes.json", "12",
                 "type error: expected an object, found a number at line 1, column 2"},
        ReadCase{"notes_value_null", "get_notes", "notes.json", "{\"a\": null}",
                 "type error: expected a text, found null at line 1, column 10"},
        ReadCase{"notes_array", "get_notes", "notes.json", "[]",
                 "type error: expected an object, found an array at line 1, column 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateFiles, NestingBeyondTheLimitIsAnErrorAndTheFileIsKept) {
  // 100,000 levels would crash whatever builds the page's copy of it recursively.
  const std::string deep =
      "{\"version\":3,\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  write_file(state_file(), deep);
  const auto reply = call("get_tessivar_state");
  ASSERT_FALSE(reply.has_value());
  // The outer object is level one, so the 1000th '[' is level 1001; after the 17 characters of
  // {"version":3,"x": that bracket sits at column 17 + 1000 = 1017.
  EXPECT_EQ(reply.error(),
            "nesting too deep: more than 1000 levels of arrays and objects at line 1, column 1017");
  EXPECT_EQ(read_file(state_file()), deep);

  // The limit itself is fine, and nothing deeper is ever written.
  const std::string at_limit = std::string(1000, '[') + std::string(1000, ']');
  write_file(state_file(), at_limit);
  const auto read = call("get_tessivar_state");
  ASSERT_TRUE(read.has_value()) << read.error();
  // Wrapping the 1000-level value in one more array makes 1001 levels. The save refuses it with
  // the same message but no position and leaves the file as it was.
  json deeper = json::array({*read});
  const auto saved = call("save_tessivar_state", {{"state", deeper}});
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error(), "nesting too deep: more than 1000 levels of arrays and objects");
  EXPECT_EQ(read_file(state_file()), at_limit);

  write_file(store() / "notes.json", "{\"a\":" + std::string(100000, '['));
  // This notes file would also be 100,000 levels deep, but a notes value must be text. The reader
  // stops at the first '[' (column 6, after the five characters {"a":), so the type error comes
  // before any depth error.
  EXPECT_EQ(call("get_notes").error(),
            "type error: expected a text, found an array at line 1, column 6");
}

TEST_F(StateFiles, DuplicateKeysKeepTheLastOne) {
  write_file(state_file(), R"({"a": 1, "a": {"b": 2}})");
  // The later value replaces the earlier one even when its type differs.
  EXPECT_EQ(call("get_tessivar_state").value(), json({{"a", {{"b", 2}}}}));
}

TEST_F(StateFiles, AFolderInPlaceOfTheFileAnswersTheOsError) {
  fs::create_directories(store() / "notes.json");
  // Reading a folder answers the system's error text with its number.
  EXPECT_EQ(call("get_notes").error(), "Is a directory (os error 21)");
  const auto saved = call("save_notes", {{"notes", json::object()}});
  ASSERT_FALSE(saved.has_value());
  // Only the "(os error " form is checked for the failed save, and the folder is neither removed
  // nor replaced.
  EXPECT_NE(saved.error().find("(os error "), std::string::npos);
  EXPECT_TRUE(fs::is_directory(store() / "notes.json"));
}

TEST_F(StateFiles, ANewFileGetsDefaultPermissionsAndAnOldOneKeepsItsOwn) {
  // With umask 022 a new file is 0666 masked to 0644: read and write for the owner, read for the
  // rest. The umask is process-wide, so it is put back at the end.
  const mode_t old_mask = ::umask(022);
  ASSERT_TRUE(call("save_notes", {{"notes", json::object()}}).has_value());
  EXPECT_EQ(fs::status(store() / "notes.json").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  // Owner-only 0600, set by hand, must carry over through the next save.
  fs::permissions(store() / "notes.json", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(call("save_notes", {{"notes", json::object()}}).has_value());
  EXPECT_EQ(fs::status(store() / "notes.json").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  ::umask(old_mask);
}

// Another name of the old file keeps its content, and nothing else stays.
TEST_F(StateFiles, ASaveLeavesNoSecondNameOfTheOldContent) {
  ASSERT_TRUE(call("save_notes", {{"notes", {{"a", "old"}}}}).has_value());
  const std::string old = read_file(store() / "notes.json");
  // kept.json is a second name for the same file; had a save written into that file, kept.json
  // would show the new text instead of the old.
  fs::create_hard_link(store() / "notes.json", store() / "kept.json");
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(call("save_notes", {{"notes", {{"a", std::to_string(i)}}}}).has_value());
  EXPECT_EQ(call("get_notes").value(), json({{"a", "4"}}));
  EXPECT_EQ(read_file(store() / "kept.json"), old);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(store()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Only the two names remain, so the five saves leave nothing else behind in the folder.
  EXPECT_EQ(names, (std::vector<std::string>{"kept.json", "notes.json"}));
}

TEST_F(StateFiles, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  ASSERT_TRUE(call("save_notes", {{"notes", {{"a", "old"}}}}).has_value());
  const auto saved = [&] {
    // The limit lives only inside the lambda, so it ends before the get_notes and the listing
    // below; 64 bytes is too few for the 1000-character note.
    const FileSizeLimit limit(64);
    return call("save_notes", {{"notes", {{"a", std::string(1000, 'x')}}}});
  }();

  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error(), "File too large (os error 27)");
  EXPECT_EQ(call("get_notes").value(), json({{"a", "old"}}));
  // A single entry, notes.json, shows that nothing from the failed save stayed beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(store()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tessivar::testing
