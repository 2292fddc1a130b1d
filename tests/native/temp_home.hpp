/*
 * A gtest fixture points HOME at a new folder made by mkdtemp for each test and puts the old value
 * back afterwards. Commands called through dispatch_command therefore read and write under that
 * folder. The path helpers name where the store, uploads and state file sit under it. Free helpers
 * write and read files as raw bytes, and wait for temporary files to disappear from a folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "lib/command_bridge.hpp"
#include "lib/temp_file.hpp"
#include "reply_value.hpp"

namespace tessivar::testing {

namespace fs = std::filesystem;

// Each test runs with HOME set to a fresh temporary folder, removed afterwards.
class TempHome : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer, and
    // afterwards it holds the created path.
    std::string pattern = (fs::temp_directory_path() / "tessivar-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home = pattern;
    // Remembering whether HOME was set at all lets TearDown unset it instead of leaving an empty
    // value.
    if (const char* old = std::getenv("HOME")) old_home = old;
    ::setenv("HOME", home.c_str(), 1);
  }

  void TearDown() override {
    if (old_home) {
      ::setenv("HOME", old_home->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
    std::error_code ignored;
    // Giving back full permissions first lets remove_all enter folders a test made unreadable or
    // unwritable; errors are ignored so cleanup cannot fail a test.
    fs::permissions(home, fs::perms::all, ignored);
    fs::remove_all(home, ignored);
  }

  fs::path support() const { return home / "Library" / "Application Support"; }
  fs::path store() const { return support() / "tessivar"; }
  fs::path uploads() const { return store() / "uploads"; }
  fs::path state_file() const { return store() / "tessivar_state.json"; }

  ReplyValue call(std::string_view name, nlohmann::json args = nlohmann::json::object()) {
    auto reply = dispatch_command(name, shell::CommandArgs(std::move(args)));
    EXPECT_TRUE(reply.has_value()) << name << " is not a command";
    // For an unknown name the failed expectation is recorded, and an error reply is passed to
    // value_of so the call still returns.
    return value_of(reply.value_or(std::unexpected("not a command")));
  }

  fs::path home;
  std::optional<std::string> old_home;
};

inline void write_file(const fs::path& path, std::string_view bytes) {
  // Parent folders are made first, so a test can place a file deep inside an empty HOME.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Whether any temporary file is in the folder once an atomic replacement's removal of the old
// file's second name, done on a thread of its own, has had two seconds to finish.
inline bool temp_files_left(const fs::path& folder) {
  const auto any_left = [&] {
    return std::ranges::any_of(fs::directory_iterator(folder),
                               [](const fs::directory_entry& entry) {
                                 return is_temp_file_name(entry.path().filename().string());
                               });
  };
  // Polls up to 200 times, 10 ms apart, and stops early once none is left; the last check after
  // the loop gives the answer.
  for (int tries = 0; tries < 200 && any_left(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return any_left();
}

// Reads in binary so NUL bytes and line endings come back exactly as written.
inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace tessivar::testing
