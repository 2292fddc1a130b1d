/*
 * Checks dispatch_command. Command names must match exactly, and bad arguments must be refused
 * with a message naming the argument and the command before any file is created. Commands that
 * take no arguments must accept whatever arguments arrive, and save commands must write their JSON
 * under the store. The outer optional of a reply is empty only for an unknown name; otherwise it
 * holds a success value or an error text. The TempHome base supplies support(), store(), call()
 * and read_file() over a temporary home.
 */
#include "lib/command_bridge.hpp"

#include <gtest/gtest.h>

#include "shell/wire.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

TEST(CommandNames, OnlyExactNamesAreCommands) {
  // A trailing space, a change of case, a near name, an empty name and another word are all
  // unknown; there is no loose matching.
  for (const char* name : {"get_notes ", "GET_NOTES", "Get_notes", "get_note", "", "notes"}) {
    // An empty outer optional means the name is unknown, which differs from a known command that
    // fails.
    EXPECT_FALSE(dispatch_command(name, json::object()).has_value()) << '"' << name << '"';
  }
}

struct ArgumentCase {
  const char* name;
  const char* command;
  shell::CommandArgs args;
  std::string error;
};

class ArgumentErrors : public TempHome, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ArgumentErrors, AreRefusedBeforeAnyFileIsTouched) {
  const auto& param = GetParam();
  const auto reply = dispatch_command(param.command, param.args);
  ASSERT_TRUE(reply.has_value());
  ASSERT_FALSE(reply->has_value());
  EXPECT_EQ(reply->error(), param.error);
  // The support directory still does not exist, so the refusal came before any storage was set up.
  EXPECT_FALSE(fs::exists(support()));
}

// A raw byte body; commands that read JSON arguments refuse it with the "raw bytes" message.
const shell::CommandArgs raw_body = shell::RawBody{"%PDF-1.7"};

// The lambda makes each case's name the test suffix. The cases show several rules. Key lookup is
// case-sensitive, so "State" leaves "state" missing. decode_args turns an unfinished body into a
// parse error with its line and column. When both import arguments are wrong, only srcPath is
// reported. Each message names the JSON kind it found.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentErrors,
    ::testing::Values(
        ArgumentCase{
            "state_missing", "save_tessivar_state", json{{"State", 1}},
            R"(Invalid argument "state" for command "save_tessivar_state": the key is missing)"},
        ArgumentCase{
            "state_raw", "save_tessivar_state", raw_body,
            R"(Invalid argument "state" for command "save_tessivar_state": the arguments were sent as raw bytes, not as JSON)"},
        ArgumentCase{
            "state_not_json", "save_tessivar_state", shell::decode_args({.body = R"({"state": )"}),
            R"(Invalid argument "state" for command "save_tessivar_state": the arguments are not JSON: parse error at line 1, column 11: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal)"},
        ArgumentCase{
            "arguments_not_object", "save_tessivar_state", json::array({1}),
            R"(Invalid argument "state" for command "save_tessivar_state": expected the arguments as an object, found an array)"},
        ArgumentCase{
            "notes_value_number", "save_notes", json{{"notes", {{"a", 1}}}},
            R"(Invalid argument "notes" for command "save_notes": expected a text as the value of "a", found a number)"},
        ArgumentCase{
            "notes_array", "save_notes", json{{"notes", json::array()}},
            R"(Invalid argument "notes" for command "save_notes": expected an object of texts, found an array)"},
        ArgumentCase{"notes_missing", "save_notes", json::object(),
                     R"(Invalid argument "notes" for command "save_notes": the key is missing)"},
        ArgumentCase{
            "celexes_element", "save_saved_celex", json{{"celexes", {"62019CJ0001", nullptr}}},
            R"(Invalid argument "celexes" for command "save_saved_celex": expected a text at index 1, found null)"},
        ArgumentCase{
            "celexes_text", "save_saved_celex", json{{"celexes", "62019CJ0001"}},
            R"(Invalid argument "celexes" for command "save_saved_celex": expected an array of texts, found a text)"},
        ArgumentCase{
            "both_import_arguments_wrong", "import_document",
            json{{"srcPath", 5}, {"originalName", nullptr}},
            R"(Invalid argument "srcPath" for command "import_document": expected a text, found a number)"},
        ArgumentCase{
            "original_name_missing", "import_document", json{{"srcPath", "/etc/hostname"}},
            R"(Invalid argument "originalName" for command "import_document": the key is missing)"},
        ArgumentCase{
            "import_raw", "import_document", raw_body,
            R"(Invalid argument "srcPath" for command "import_document": the arguments were sent as raw bytes, not as JSON)"},
        ArgumentCase{
            "path_null", "read_local_pdf_base64", json{{"path", nullptr}},
            R"(Invalid argument "path" for command "read_local_pdf_base64": expected a text, found null)"},
        ArgumentCase{
            "path_object", "read_local_pdf_base64", json{{"path", json::object()}},
            R"(Invalid argument "path" for command "read_local_pdf_base64": expected a text, found an object)"}),
    [](const auto& info) { return std::string(info.param.name); });

class CommandsWithoutArguments : public TempHome {};

// For each command that takes no arguments, an object, a raw body and JSON null must all succeed.
TEST_F(CommandsWithoutArguments, IgnoreWhateverArgumentsAreSent) {
  for (const char* command : {"get_tessivar_state", "get_notes", "get_saved_celex"}) {
    for (const auto& args :
         {shell::CommandArgs(json{{"x", 1}}), raw_body, shell::CommandArgs(json(nullptr))}) {
      const auto reply = dispatch_command(command, args);
      ASSERT_TRUE(reply.has_value());
      EXPECT_TRUE(reply->has_value()) << command;
    }
  }
}

TEST_F(CommandsWithoutArguments, ExtraKeysAreIgnoredAndNullIsAState) {
  // The save reply is null and the extra key is ignored. A null state is written as the text
  // "null" and is read back as null.
  EXPECT_EQ(call("save_tessivar_state", {{"state", nullptr}, {"extra", true}}).value(), nullptr);
  EXPECT_EQ(read_file(store() / "tessivar_state.json"), "null");
  EXPECT_EQ(call("get_tessivar_state").value(), nullptr);
  // An empty list is a valid value and is stored as "[]".
  EXPECT_EQ(call("save_saved_celex", {{"celexes", json::array()}}).value(), nullptr);
  EXPECT_EQ(read_file(store() / "saved_celex.json"), "[]");
}

}  // namespace
}  // namespace tessivar::testing
