/*
 * Checks that killing a process part-way through a loop of saves never leaves a torn or mixed
 * state file. Each of forty rounds forks a child that saves ever larger rounds of a multi-megabyte
 * state until the parent sends it SIGKILL after a random delay. The parent then parses the state
 * file and compares it with the state regenerated from the round it names. The store must never be
 * left holding a file set aside as unusable.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "lib/json_reader.hpp"
#include "temp_home.hpp"

namespace tessivar::testing {
namespace {

using json = nlohmann::json;

// A few megabytes whose every byte depends on the round, so a mix of two saves shows.
json state_of_round(std::uint64_t round) {
  // 3 << 20 is 3 MiB, so each save takes long enough for a kill to land inside one.
  std::string body(3 << 20, 'a');
  // Every 97th byte takes the round's letter: round 27 gives 'b' at positions 0, 97, 194 and so
  // on. A file stitched from two saves therefore differs from either round's regenerated state.
  for (std::size_t i = 0; i < body.size(); i += 97) body[i] = static_cast<char>('a' + round % 26);
  return {{"version", 3}, {"round", round}, {"notes", {{{"bodyHtml", body}}}}};
}

class CrashSafety : public TempHome {};

TEST_F(CrashSafety, AKilledSaveAlwaysLeavesOneWholeSavedState) {
  ASSERT_TRUE(call("save_tessivar_state", {{"state", state_of_round(0)}}));
  const auto state_file = store() / "tessivar_state.json";
  std::mt19937 random(12345);
  constexpr int kills = 40;
  int kills_after_a_save = 0;
  for (int kill = 0; kill < kills; ++kill) {
    // Each child starts its rounds at kill * 1000 + 1, so a stored round above first_round shows
    // that this child finished at least one save.
    const std::uint64_t first_round = kill * 1000;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child only leaves this loop by being killed, so it never returns into the test
      // framework.
      for (std::uint64_t round = first_round + 1;; ++round) {
        (void)dispatch_command("save_tessivar_state", json{{"state", state_of_round(round)}});
      }
    }
    // The delay is between 30 and 499 ms, drawn from a fixed seed so every run kills at the same
    // moments.
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 470));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have died from the signal, not by exiting on its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto stored = read_json(read_file(state_file), JsonShape::any);
    ASSERT_TRUE(stored.has_value()) << "after kill " << kill << ": " << stored.error();
    // The stored state must equal, byte for byte, the state of the round it names.
    ASSERT_EQ(*stored, state_of_round((*stored)["round"].get<std::uint64_t>()))
        << "after kill " << kill;
    if ((*stored)["round"].get<std::uint64_t>() > first_round) ++kills_after_a_save;
  }
  // Children got saves through, so the kills hit a loop of saves and not only its start.
  EXPECT_GT(kills_after_a_save, 0);
  // No state file may have been moved aside under the unusable prefix.
  for (const auto& entry : fs::directory_iterator(store())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("tessivar_state.unusable"));
  }
}

}  // namespace
}  // namespace tessivar::testing
