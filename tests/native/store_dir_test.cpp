/*
 * Checks how the store folder is found and made. app_store_dir() builds it under the home's
 * Application Support, with the home taken from HOME or, when that is empty or unset, from the
 * user database. Creating the store is when notes.json and saved_celex.json from the older lirma
 * folder are copied in; a store or store file that already exists is left alone. The first use
 * also removes the leftover window picture file and only that file. Tests use TempHome's paths and
 * call() to see the effect on the commands.
 */
#include "lib/store_dir.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "common/home_folder.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

class StoreDir : public TempHome {
 protected:
  // The older folder, lirma, sits beside the store under support().
  fs::path legacy() const { return support() / "lirma"; }
};

TEST_F(StoreDir, IsCreatedUnderApplicationSupportWithoutStateFile) {
  const auto store_path = app_store_dir();
  ASSERT_TRUE(store_path.has_value()) << store_path.error();
  EXPECT_EQ(*store_path, store());
  EXPECT_TRUE(fs::is_directory(store()));
  EXPECT_TRUE(fs::is_empty(store()));
  EXPECT_EQ(call("get_tessivar_state").value(), nlohmann::json::object());
  // The folder is made empty, and reading the state answers the default without creating the state
  // file.
  EXPECT_FALSE(fs::exists(store() / "tessivar_state.json"));
}

TEST_F(StoreDir, AnEmptyOrMissingHomeFallsBackToTheUserDatabase) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  // A database entry with an empty home directory counts as having none, so the fallback gives
  // nullopt.
  const auto database_home = entry->pw_dir != nullptr && entry->pw_dir[0] != '\0'
                                 ? std::optional<fs::path>(entry->pw_dir)
                                 : std::nullopt;
  EXPECT_EQ(common::home_directory(), home);
  ::setenv("HOME", "", 1);
  // An empty HOME is treated the same as an unset one.
  EXPECT_EQ(common::home_directory(), database_home);
  ::unsetenv("HOME");
  EXPECT_EQ(common::home_directory(), database_home);
}

TEST_F(StoreDir, AFileInItsPlaceIsReturnedAndCommandsInsideItFail) {
  write_file(store(), "not a folder");
  ASSERT_EQ(app_store_dir().value(), store());
  // With a regular file standing where the store should be, reading notes answers the default, as
  // for a missing file. The save fails with an os error, and the file is kept as it was.
  EXPECT_EQ(call("get_notes").value(), nlohmann::json::object());
  const auto saved = call("save_notes", {{"notes", {{"a", "b"}}}});
  ASSERT_FALSE(saved.has_value());
  EXPECT_TRUE(saved.error().ends_with(")")) << saved.error();
  EXPECT_NE(saved.error().find("(os error "), std::string::npos) << saved.error();
  EXPECT_EQ(read_file(store()), "not a folder");
}

TEST_F(StoreDir, CreationFailureAnswersTheOsError) {
  write_file(home / "Library", "a file in the way");
  const auto store_path = app_store_dir();
  ASSERT_FALSE(store_path.has_value());
  // A file named Library blocks creation, and the system's message and number are answered.
  EXPECT_EQ(store_path.error(), "Not a directory (os error 20)");
}

struct LegacyCase {
  const char* name;
  bool celex;
  bool notes;
};

class LegacyCopy : public StoreDir, public ::testing::WithParamInterface<LegacyCase> {};

TEST_P(LegacyCopy, CopiesTheOlderFilesOnceWhenTheStoreIsCreated) {
  if (GetParam().celex) write_file(legacy() / "saved_celex.json", "[\"62019CJ0001\"]");
  if (GetParam().notes) write_file(legacy() / "notes.json", "{\"a\": \"b\"}");
  // The legacy state file is never copied, whichever other files are present.
  write_file(legacy() / "tessivar_state.json", "{\"version\": 3}");
  ASSERT_TRUE(app_store_dir().has_value());
  EXPECT_EQ(fs::exists(store() / "saved_celex.json"), GetParam().celex);
  EXPECT_EQ(fs::exists(store() / "notes.json"), GetParam().notes);
  EXPECT_FALSE(fs::exists(store() / "tessivar_state.json"));
  if (GetParam().notes) {
    EXPECT_EQ(call("get_notes").value(), nlohmann::json({{"a", "b"}}));
  }

  // Once the store exists the legacy folder is not looked at again.
  fs::remove(store() / "saved_celex.json");
  fs::remove(store() / "notes.json");
  // The second call finds the store already there and copies nothing, so the folder stays empty.
  ASSERT_TRUE(app_store_dir().has_value());
  EXPECT_TRUE(fs::is_empty(store()));
}

INSTANTIATE_TEST_SUITE_P(Cases, LegacyCopy,
                         ::testing::Values(LegacyCase{"both", true, true},
                                           LegacyCase{"only_notes", false, true},
                                           LegacyCase{"only_celex", true, false},
                                           LegacyCase{"neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreDir, ItsFirstUseRemovesTheWindowPictureOfEarlierBuildsAndNothingElse) {
  write_file(state_file(), R"({"version": 3})");
  write_file(store() / "tessivar_first_screen.bin", "{\"stateFile\":{}}\n\x89PNG");
  write_file(uploads() / "tessivar_first_screen.bin", "an imported document");
  write_file(store() / "tessivar_first_screen.bin.txt", "the user's own");
  ASSERT_TRUE(app_store_dir().has_value());
  // symlink_status makes even a link left under that name count as still present.
  EXPECT_FALSE(fs::exists(fs::symlink_status(store() / "tessivar_first_screen.bin")));
  EXPECT_EQ(read_file(state_file()), R"({"version": 3})");
  EXPECT_EQ(read_file(uploads() / "tessivar_first_screen.bin"), "an imported document");
  // Only that exact name inside the store is removed; the same name under uploads and a longer
  // name beside it are kept.
  EXPECT_EQ(read_file(store() / "tessivar_first_screen.bin.txt"), "the user's own");
}

TEST_F(StoreDir, ALegacyPathThatIsAFileCopiesNothing) {
  write_file(legacy(), "not a folder");
  ASSERT_TRUE(app_store_dir().has_value());
  // A legacy path that is a file rather than a folder gives nothing to copy.
  EXPECT_TRUE(fs::is_empty(store()));
}

TEST_F(StoreDir, ExistingStoreFileIsNotOverwrittenByTheLegacyCopy) {
  write_file(legacy() / "notes.json", "{\"old\": \"x\"}");
  fs::create_directories(store());
  write_file(store() / "notes.json", "{\"new\": \"y\"}");
  // Called directly on an existing store, the copy keeps the store's own notes.json instead of the
  // legacy one.
  migrate_legacy_store(legacy(), store());
  EXPECT_EQ(read_file(store() / "notes.json"), "{\"new\": \"y\"}");
}

}  // namespace
}  // namespace tessivar::testing
