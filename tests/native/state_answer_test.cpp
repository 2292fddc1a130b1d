/*
 * Checks what get_tessivar_state sends on the wire for a stored state file. answer_to writes the
 * file into a temporary home, dispatches the command and encodes the reply, noting whether the
 * reply carried the file's own text. expect_same_as_written_again then compares the SAX events of
 * the wire text with those of the value read_json gives, dumped again, or compares the error
 * messages when that read fails. The tests apply this to the shared stored-state cases, to texts
 * chosen for key order, minus zero, depth and escapes, and to a large saved workspace.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/json_reader.hpp"
#include "lib/pretty_json.hpp"
#include "lib/servable_json.hpp"
#include "lib/state_backup.hpp"
#include "shell/wire.hpp"
#include "stored_state_cases.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

// What a reader sees of JSON text, in order: members in their order, the kind of each number and a
// float's bits. Texts that give the same events read as the same value in any reader that keeps
// members in their order, the page's included.
class Events {
 public:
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

  // add fills this in parse order, and every callback answers true so the parse never stops early;
  // a parse error becomes one more event.
  std::vector<std::string> seen;

 private:
  bool add(std::string event) {
    seen.push_back(std::move(event));
    return true;
  }
};

// sax_parse drives the handler over the whole text, and the recorded events, a parse error
// included, are the result.
std::vector<std::string> events_of(std::string_view text) {
  Events events;
  json::sax_parse(text.begin(), text.end(), &events);
  return events.seen;
}

class StateAnswer : public TempHome {
 protected:
  struct Answer {
    // The encoded body as a string, or the encoding's error message.
    std::expected<std::string, std::string> wire;
    // True when the reply held the stored text itself rather than a value to be encoded.
    bool own_text = false;
  };

  // get_tessivar_state's answer on the wire to the stored text, and whether it is the file's own
  // text.
  Answer answer_to(std::string_view stored) {
    // Each call overwrites the same file, so every case sees only its own text.
    write_file(store() / "tessivar_state.json", stored);
    const auto reply = dispatch_command("get_tessivar_state", json::object()).value();
    const bool own_text = reply && std::holds_alternative<shell::JsonText>(*reply);
    auto wire = shell::encode_answer(reply, false);
    if (!wire) return {std::unexpected(wire.error()), own_text};
    gsize size = 0;
    // The body's bytes are copied into the string before wire, which holds them, goes out of
    // scope.
    const auto* data = static_cast<const char*>(g_bytes_get_data(wire->body.get(), &size));
    EXPECT_STREQ(wire->content_type, shell::json_content_type);
    return {std::string(data, size), own_text};
  }

  // The answer matches the one of the value read and written again, as the page reads it.
  static void expect_same_as_written_again(std::string_view stored, const Answer& answer) {
    const auto value = read_json(stored, JsonShape::any);
    // A state read_json cannot read must fail on the wire with exactly read_json's message.
    if (!value) {
      EXPECT_EQ(answer.wire, std::unexpected(value.error())) << stored;
      return;
    }
    ASSERT_TRUE(answer.wire) << stored;
    const std::string_view text = *answer.wire;
    // The page's reader refuses a byte order mark.
    EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << stored;
    // Comparing events rather than bytes lets blanks and escapes differ, while members, their
    // order and the kind of each number must match.
    EXPECT_EQ(events_of(text), events_of(value->dump())) << stored;
  }
};

TEST_F(StateAnswer, StoredStatesAnswerAsTheirValueWrittenAgain) {
  for (const auto& [name, stored, load] : stored_state_cases()) {
    SCOPED_TRACE(name);
    // First the text as stored, which may travel as it stands or as its value written again.
    expect_same_as_written_again(stored, answer_to(stored));
    // As the store writes it, every readable state travels as its own text, and the load decides
    // the same on keeping it aside.
    const auto value = read_json(stored, JsonShape::any);
    if (!value) continue;
    const std::string written = pretty_json(*value);
    // pretty_json gives the form the store writes, so this text must travel as its own text.
    const auto answer = answer_to(written);
    EXPECT_TRUE(answer.own_text);
    expect_same_as_written_again(written, answer);
    // The verdict from the outline of the text must equal the one from the fully read value;
    // value() also asserts that the written text passes the servable check.
    EXPECT_EQ(is_usable_state(servable_json_outline(written).value()), is_usable_state(*value));
  }
}

TEST_F(StateAnswer, OnlyTextThatReadsAsTheValueWrittenAgainTravelsAsItIs) {
  // Nested exactly to max_json_depth; wrapping it in one more array, as the later case does, stops
  // it from travelling as its own text.
  const std::string deepest = std::string(max_json_depth, '[') + std::string(max_json_depth, ']');
  const struct {
    std::string stored;
    bool own_text;
  } cases[] = {
      {R"({"b": 1, "a": 2})", false},
      {R"({"a": 1, "a": 2})", false},
      {R"({"a": {"y": 1, "x": 2}})", false},
      {R"({"\u00e9": 1, "z": 2})", false},
      {"[-0]", false},
      {"[1, {\"a\": [-0]}]", false},
      {R"([-0.0, 0, -1, 1e-400, -1e-400, 0.1, 1E2, 18446744073709551616, -9223372036854775809])",
       true},
      {R"({"": 1, "\u0000": 2, "a": 3, "z": 4, "é": 5})", true},
      {R"({"a": {"z": 1}, "b": [{"b": 1}, {"b": 2}], "c": {}})", true},
      {"{\"a b\": \" x \\\" y\\\\\", \"c\":\t\"\\u00e9\\ud83d\\ude00\\/\\n\"\r\n}", true},
      {"\xEF\xBB\xBF {\"a\": [1, 2]}", true},
      {"  null  ", true},
      {deepest, true},
      {"[" + deepest + "]", false},
      {"[1e400]", false},
      {R"({"a": "\ud800"})", false},
      {R"({"a": 1} x)", false},
  };
  for (const auto& c : cases) {
    const auto answer = answer_to(c.stored);
    EXPECT_EQ(answer.own_text, c.own_text) << c.stored;
    expect_same_as_written_again(c.stored, answer);
  }
}

TEST_F(StateAnswer, ALargeSavedWorkspaceTravelsAsItsOwnText) {
  json notes = json::array();
  for (int i = 0; i < 10000; ++i) {
    notes.push_back({{"id", "note-" + std::to_string(i)},
                     {"notebookId", "nb-default"},
                     {"title", "Note " + std::to_string(i)},
                     {"bodyHtml", "<p class=\"x\">Paragraph " + std::to_string(i) + "\n\tend</p>"},
                     {"createdAt", "2026-01-01T00:00:00.000Z"},
                     {"updatedAt", "2026-01-01T00:00:00.000Z"}});
  }
  const json state = {{"version", 3},
                      {"notes", notes},
                      {"activeNoteId", "note-0"},
                      {"uploads", {}},
                      {"editorFontSize", 16.5}};
  // Saved through the command itself, so the file holds the store's own formatting of 10000 notes.
  ASSERT_TRUE(call("save_tessivar_state", {{"state", state}}).has_value());
  const std::string written = read_file(store() / "tessivar_state.json");
  const auto answer = answer_to(written);
  EXPECT_TRUE(answer.own_text);
  expect_same_as_written_again(written, answer);
}

}  // namespace
}  // namespace tessivar::testing
