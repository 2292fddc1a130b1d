/*
 * Tests the first-screen picture kept beside the state file. A picture is stored with a one-line
 * header naming the state file it was kept with, followed by its raw bytes. It is given back only
 * while that state file is unchanged. A later save, an edit in place, a new inode, another
 * modification time or removal each make it vanish. Damaged, oversized, empty or missing picture
 * files also give nothing. Replacing a picture must be atomic even when the write fails part-way.
 */
#include "lib/first_screen.hpp"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "file_size_limit.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

class FirstScreen : public TempHome {
 public:
  using TempHome::state_file;  // for the table of changes below
  // The picture file sits in the store next to the state file.
  fs::path picture_file() const { return store() / "tessivar_first_screen.bin"; }

  // A save through the command must answer with a null value.
  void save_state(const json& state) {
    ASSERT_EQ(call("save_tessivar_state", {{"state", state}}).value(), nullptr);
  }
  void keep(std::string_view png) { ASSERT_TRUE(keep_first_screen(png).has_value()); }
};

// Kept as given, whatever the bytes: the line ends and the zero bytes of a PNG among them.
const std::string picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n{\"a\"}\n", 24);
// Compared against kept_first_screen() when no picture may be given.
const std::optional<std::string> none;

TEST_F(FirstScreen, IsGivenWhileTheStateFileIsTheOneItWasKeptWith) {
  save_state({{"version", 3}});
  keep(picture);
  EXPECT_EQ(kept_first_screen(), picture);
  EXPECT_EQ(kept_first_screen(), picture) << "given on every start until the state file changes";
}

TEST_F(FirstScreen, IsNotGivenOnceTheStateFileHasChanged) {
  // Each entry names a change to the state file and applies it through the fixture. Every one must
  // make the kept picture stop being given.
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
         // Swaps the '3' of the version for a '4', so the size stays the same and only the content
         // and modification time change.
         bytes[bytes.find('3')] = '4';
         // Adding ios::in to an ofstream opens the file without truncating it, so the inode is
         // kept.
         std::ofstream(test.state_file(), std::ios::binary | std::ios::in) << bytes;
       }},
      {"the same bytes under another inode",
       [](FirstScreen& test) {
         const auto bytes = read_file(test.state_file());
         // The file is removed and written again with the same bytes, so only its inode may
         // differ.
         fs::remove(test.state_file());
         write_file(test.state_file(), bytes);
       }},
      {"a restore keeping the size and inode with another modification time",
       [](FirstScreen& test) {
         // Sets access and modification time to 1,000,000 seconds after the epoch, keeping the
         // size and the inode.
         const timeval times[2] = {{1'000'000, 0}, {1'000'000, 0}};
         ASSERT_EQ(::utimes(test.state_file().c_str(), times), 0);
       }},
      {"the state file removed", [](FirstScreen& test) { fs::remove(test.state_file()); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // Each case starts from a freshly written state file and picture, so changes do not pile up.
    write_file(state_file(), R"({"version": 3})");
    keep(picture);
    ASSERT_EQ(kept_first_screen(), picture);
    change(*this);
    EXPECT_EQ(kept_first_screen(), none);
  }
}

TEST_F(FirstScreen, AnUnreadablePictureFileIsNoPicture) {
  save_state({{"version", 3}});
  keep(picture);
  const auto whole = read_file(picture_file());
  // The header is everything before the first line end of the picture file.
  const auto header = whole.substr(0, whole.find('\n'));
  // Each entry replaces the whole picture file, and none of them may yield a picture. The cases
  // cover a cut-short or unterminated header, non-object JSON, a missing or foreign identity, a
  // header over the length limit and bytes that are not UTF-8.
  const std::vector<std::pair<const char*, std::string>> files = {
      {"empty", ""},
      {"the header cut short", header.substr(0, header.size() / 2)},
      {"no line end after the header", header},
      {"not JSON", "<div>picture</div>\n" + picture},
      {"an array", "[1, 2]\n" + picture},
      {"no identity", "{}\n" + picture},
      {"another identity", json{{"stateFile", {{"inode", 1}}}}.dump() + "\n" + picture},
      {"a header longer than any kept", std::string(5000, ' ') + header + "\n" + picture},
      {"invalid UTF-8", "{\"stateFile\": \"\xff\"}\n" + picture},
  };
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    write_file(picture_file(), bytes);
    EXPECT_EQ(kept_first_screen(), none);
  }
  fs::remove(picture_file());
  EXPECT_EQ(kept_first_screen(), none);
  // A directory standing where the picture file belongs must also read as no picture.
  fs::create_directory(picture_file());
  EXPECT_EQ(kept_first_screen(), none) << "a folder of that name";
}

TEST_F(FirstScreen, WithNoStateFileNothingIsKeptAndAnOldPictureGoes) {
  save_state({{"version", 3}});
  keep(picture);
  fs::remove(state_file());
  // Keeping a picture while no state file exists deletes the earlier picture instead of writing
  // one.
  keep(picture);
  EXPECT_FALSE(fs::exists(picture_file()));
  EXPECT_EQ(kept_first_screen(), none);
}

TEST_F(FirstScreen, IsReplacedAtomicallyAndLeavesNoTemporaryFile) {
  save_state({{"version", 3}});
  keep(picture);
  // A second keep replaces the first, and no temporary file may stay in the store.
  keep("second");
  EXPECT_EQ(kept_first_screen(), "second");
  EXPECT_FALSE(temp_files_left(store()));
  // A write that fails part-way, as on a full disk, leaves the kept picture whole.
  {
    // Caps file size at 64 bytes, so writing 1000 bytes fails midway. The previously kept picture
    // must still be read whole afterwards.
    const FileSizeLimit limit(64);
    EXPECT_FALSE(keep_first_screen(std::string(1000, 'a')).has_value());
  }
  EXPECT_EQ(kept_first_screen(), "second");
}

TEST_F(FirstScreen, ATooLargeOrEmptyPictureIsNotKept) {
  // One byte over longest_first_screen, and the empty string: keeping either removes any earlier
  // picture.
  for (const std::string& dropped : {std::string(longest_first_screen + 1, 'a'), std::string()}) {
    save_state({{"version", 3}});
    keep(picture);
    keep(dropped);
    EXPECT_EQ(kept_first_screen(), none);
    EXPECT_FALSE(fs::exists(picture_file()));
  }
  // Nor is one grown too large on disk given.
  keep(picture);
  const auto whole = read_file(picture_file());
  // A picture file grown on disk beyond the limit is refused when read, not only when kept.
  write_file(picture_file(), whole + std::string(longest_first_screen + 4096, 'a'));
  EXPECT_FALSE(kept_first_screen().has_value());
}

}  // namespace
}  // namespace tessivar::testing
