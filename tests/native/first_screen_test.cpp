#include "lib/first_screen.hpp"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "file_size_limit.hpp"
#include "lib/temp_file.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

class FirstScreen : public TempHome {
 public:
  fs::path state_file() const { return store() / "tessivar_state.json"; }
  fs::path picture_file() const { return store() / "tessivar_first_screen.json"; }

  void save_state(const json& state) {
    ASSERT_EQ(call("save_tessivar_state", {{"state", state}}).value(), nullptr);
  }
  json kept() { return call("get_first_screen").value(); }
  void keep(const std::string& html) {
    ASSERT_EQ(call("save_first_screen", {{"html", html}}).value(), nullptr);
  }
};

const std::string picture = R"(<div class="tessivar-root"><p>Schrems "II" – 10 €</p></div>)";

TEST_F(FirstScreen, IsGivenWhileTheStateFileIsTheOneItWasKeptWith) {
  save_state({{"version", 3}});
  keep(picture);
  EXPECT_EQ(kept(), picture);
  EXPECT_EQ(kept(), picture) << "given on every start until the state file changes";
}

TEST_F(FirstScreen, IsNotGivenOnceTheStateFileHasChanged) {
  const std::vector<std::pair<const char*, std::function<void(FirstScreen&)>>> changes = {
      {"a later save",
       [](FirstScreen& test) {
         test.save_state({{"version", 3}, {"a", 1}});
       }},
      {"an edit in place of the same size",
       [](FirstScreen& test) {
         // File times move in steps of a few milliseconds.
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         auto bytes = read_file(test.state_file());
         bytes[bytes.find('3')] = '4';
         std::ofstream(test.state_file(), std::ios::binary | std::ios::in) << bytes;
       }},
      {"the same bytes under another inode",
       [](FirstScreen& test) {
         const auto bytes = read_file(test.state_file());
         fs::remove(test.state_file());
         write_file(test.state_file(), bytes);
       }},
      {"a restore keeping the size and inode with another modification time",
       [](FirstScreen& test) {
         const timeval times[2] = {{1'000'000, 0}, {1'000'000, 0}};
         ASSERT_EQ(::utimes(test.state_file().c_str(), times), 0);
       }},
      {"the state file removed", [](FirstScreen& test) { fs::remove(test.state_file()); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    write_file(state_file(), R"({"version": 3})");
    keep(picture);
    ASSERT_EQ(kept(), picture);
    change(*this);
    EXPECT_EQ(kept(), nullptr);
  }
}

TEST_F(FirstScreen, AnUnreadablePictureFileIsNoPicture) {
  save_state({{"version", 3}});
  keep(picture);
  const auto whole = read_file(picture_file());
  const auto with = [&](const json& patch) {
    json changed = json::parse(whole);
    changed.merge_patch(patch);
    return changed.dump();
  };
  const std::vector<std::pair<const char*, std::string>> files = {
      {"empty", ""},
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"not JSON", "<div>picture</div>"},
      {"an array", "[1, 2]"},
      {"no identity", json{{"html", picture}}.dump()},
      {"html not a text", with({{"html", 5}})},
      {"identity not an object", with({{"stateFile", 1}})},
      {"invalid UTF-8", "{\"stateFile\": {}, \"html\": \"\xff\"}"},
  };
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    write_file(picture_file(), bytes);
    EXPECT_EQ(kept(), nullptr);
  }
  fs::remove(picture_file());
  EXPECT_EQ(kept(), nullptr);
  fs::create_directory(picture_file());
  EXPECT_EQ(kept(), nullptr) << "a folder of that name";
}

TEST_F(FirstScreen, WithNoStateFileNothingIsKeptAndAnOldPictureGoes) {
  save_state({{"version", 3}});
  keep(picture);
  fs::remove(state_file());
  keep(picture);
  EXPECT_FALSE(fs::exists(picture_file()));
  EXPECT_EQ(kept(), nullptr);
}

TEST_F(FirstScreen, IsReplacedAtomicallyAndLeavesNoTemporaryFile) {
  save_state({{"version", 3}});
  keep(picture);
  keep("<p>second</p>");
  EXPECT_EQ(kept(), "<p>second</p>");
  for (const auto& entry : fs::directory_iterator(store()))
    EXPECT_FALSE(is_temp_file_name(entry.path().filename().string())) << entry.path();
  // A write that fails part-way, as on a full disk, leaves the kept picture whole.
  {
    const FileSizeLimit limit(64);
    EXPECT_FALSE(call("save_first_screen", {{"html", std::string(1000, 'a')}}).has_value());
  }
  EXPECT_EQ(kept(), "<p>second</p>");
}

TEST_F(FirstScreen, ATooLargePictureIsNotKept) {
  save_state({{"version", 3}});
  keep(picture);
  keep(std::string(longest_first_screen + 1, 'a'));
  EXPECT_EQ(kept(), nullptr);
  EXPECT_FALSE(fs::exists(picture_file()));
  EXPECT_FALSE(call("save_first_screen", {{"html", 3}}).has_value()) << "html must be a text";
}

}  // namespace
}  // namespace tessivar::testing
