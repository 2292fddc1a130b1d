/*
 * Tests the file plugin's write_file and stat operations and the dialog plugin through a plugin
 * caller. Each test runs with HOME pointed at a fresh folder under a per-process temporary root,
 * next to a sibling folder outside it. Writes outside HOME are refused unless a save dialog chose
 * the path or the path was dropped into the caller's allowance. Failed writes must leave nothing
 * on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "plugin_call.hpp"
#include "scope_fixture.hpp"
#include "shell/gobject.hpp"
#include "shell/plugins/plugins.hpp"

namespace {

using ::testing::HasSubstr;
namespace stdfs = std::filesystem;

// Reads the whole file in binary mode, so NUL and 0xff bytes come back unchanged.
std::string contents(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FilePlugin : public ::testing::Test {
 protected:
  // Creates both folders and points HOME at the test home. The previous value is remembered, and
  // an unset HOME is remembered as the empty string.
  void SetUp() override {
    stdfs::create_directories(home);
    stdfs::create_directories(outside);
    const char* previous = std::getenv("HOME");
    saved_home = previous ? previous : "";
    ::setenv("HOME", home.c_str(), 1);
  }
  // Restores HOME and deletes the whole temporary root, including anything a test wrote outside
  // home.
  void TearDown() override {
    ::setenv("HOME", saved_home.c_str(), 1);
    stdfs::remove_all(root);
  }

  // The target goes percent-escaped in the path argument, while the bytes travel as the raw body.
  // FALSE makes g_uri_escape_string escape non-ASCII bytes as well, and the call is made with the
  // fs.write_file scope granted.
  ReplyValue write(const stdfs::path& path, const std::string& bytes) {
    shell::GCharPtr encoded(g_uri_escape_string(path.c_str(), nullptr, FALSE));
    return caller.call(fs, "write_file", shell::RawBody{bytes}, granted_scopes("fs.write_file"),
                       {{"path", encoded.get()}});
  }

  // The process id in the name keeps concurrent test runs from sharing folders.
  stdfs::path root = stdfs::temp_directory_path() / ("fs-plugin-" + std::to_string(::getpid()));
  stdfs::path home = root / "home";
  stdfs::path outside = root / "elsewhere";
  std::string saved_home;
  PluginCaller caller;
  shell::Plugin fs = shell::plugins::fs();
};

TEST_F(FilePlugin, WritesTheWholeBodyToAPathInsideTheHomeFolder) {
  const stdfs::path target = home / "notes with spaces & signs%.doc";
  // The explicit length of 15 keeps the NUL byte and everything after it in the string.
  const std::string bytes("<html>\0\xff</html>", 15);
  const ReplyValue written = write(target, bytes);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(contents(target), bytes);
  // A second write replaces the file instead of appending to it.
  ASSERT_TRUE(write(target, "again"));
  EXPECT_EQ(contents(target), "again");
}

TEST_F(FilePlugin, RefusesAWriteOutsideTheScopeAndWritesNothing) {
  const stdfs::path target = outside / "export.doc";
  const ReplyValue refused = write(target, "bytes");
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error(), HasSubstr("forbidden path"));
  EXPECT_FALSE(stdfs::exists(target));
  // A path that climbs out of home through ".." is refused the same way.
  EXPECT_FALSE(write(home / ".." / "elsewhere" / "export.doc", "bytes"));
  EXPECT_FALSE(stdfs::exists(target));
}

TEST_F(FilePlugin, WritesWhereTheSaveDialogChoseEvenOutsideTheHomeFolder) {
  const stdfs::path chosen = outside / "export.docx";
  shell::Plugin dialog = shell::plugins::dialog(
      {.answer = [&](std::string_view operation, const nlohmann::json& args) -> nlohmann::json {
        EXPECT_EQ(operation, "save");
        EXPECT_EQ(args["defaultPath"], "Untitled note.docx");
        return chosen.string();
      }});
  const ReplyValue path =
      caller.call(dialog, "save", nlohmann::json{{"defaultPath", "Untitled note.docx"}}, {});
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, chosen.string());
  // The path the dialog returned becomes writable, but a neighbour in the same folder stays
  // refused.
  ASSERT_TRUE(write(chosen, "docx bytes"));
  EXPECT_EQ(contents(chosen), "docx bytes");
  EXPECT_FALSE(write(outside / "other.docx", "bytes"));
}

TEST_F(FilePlugin, ACancelledDialogAddsNothing) {
  shell::Plugin dialog = shell::plugins::dialog(
      {.answer = [](std::string_view, const nlohmann::json&) { return nlohmann::json(); }});
  const ReplyValue path = caller.call(dialog, "open", nlohmann::json::object(), {});
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->is_null());
  EXPECT_FALSE(caller.allowance.admits(outside));
}

TEST_F(FilePlugin, AFailedWriteNamesTheTargetAndLeavesNoFileBehind) {
  const stdfs::path missing = home / "missing-folder" / "export.doc";
  const ReplyValue failed = write(missing, "bytes");
  ASSERT_FALSE(failed);
  // The error names the target and carries the system error text and number.
  EXPECT_EQ(failed.error(),
            "cannot write " + missing.string() + ": No such file or directory (os error 2)");
  EXPECT_FALSE(stdfs::exists(home / "missing-folder"));
  stdfs::create_directory(home / "export.doc");
  const ReplyValue over_folder = write(home / "export.doc", "bytes");
  ASSERT_FALSE(over_folder);
  EXPECT_THAT(over_folder.error(),
              ::testing::StartsWith("cannot write " + (home / "export.doc").string() + ": "));
  stdfs::remove(home / "export.doc");
  const ReplyValue bad =
      caller.call(fs, "write_file", nlohmann::json{{"path", "x"}}, granted_scopes("fs.write_file"));
  EXPECT_THAT(bad.error(), HasSubstr("header path"));
  // None of the failed writes may have left a file or folder in home.
  EXPECT_TRUE(stdfs::is_empty(home));
}

TEST_F(FilePlugin, ReadsMetadataInsideTheScopeOnly) {
  std::ofstream(home / "brief.pdf") << "%PDF-1.7";
  const ReplyValue info =
      caller.call(fs, "stat", nlohmann::json{{"path", (home / "brief.pdf").string()}},
                  granted_scopes("fs.stat"));
  ASSERT_TRUE(info) << info.error();
  // "%PDF-1.7" is 8 bytes long.
  EXPECT_EQ((*info)["size"], 8);
  EXPECT_EQ((*info)["isFile"], true);
  EXPECT_EQ((*info)["isDirectory"], false);
  EXPECT_FALSE(caller.call(fs, "stat", nlohmann::json{{"path", outside.string()}},
                           granted_scopes("fs.stat")));
}

TEST_F(FilePlugin, ADroppedFolderCoversEverythingBelowIt) {
  stdfs::create_directories(outside / "dropped" / "deep");
  caller.allowance.allow_dropped(outside / "dropped");
  // A dropped folder admits everything beneath it, while a dropped file admits only itself and no
  // path below it.
  caller.allowance.allow_dropped(outside / "single.pdf");
  EXPECT_TRUE(caller.allowance.admits(outside / "dropped" / "deep" / "file.pdf"));
  EXPECT_TRUE(caller.allowance.admits(outside / "single.pdf"));
  EXPECT_FALSE(caller.allowance.admits(outside / "single.pdf" / "below"));
  EXPECT_FALSE(caller.allowance.admits(outside / "other.pdf"));
}

}  // namespace
