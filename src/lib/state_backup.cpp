/*
 * Remembers which state files a load found unusable and, before the next save replaces such a
 * file, keeps it beside the original under a fresh name. note_state_load fills a process-wide set
 * under a mutex. keep_unusable_state_aside consults that set, links or copies the file, then
 * clears the entry, so only the first save after a bad load keeps a copy.
 */
#include "lib/state_backup.hpp"

#include <mutex>
#include <set>

#include "lib/file_copy.hpp"
#include "lib/file_io.hpp"
#include "lib/free_name.hpp"
#include "lib/wall_clock.hpp"

namespace tessivar {
namespace {

// The state files whose last load found them unusable and that are not kept aside yet.
std::mutex pending_mutex;
// Paths are compared as spelled, so noting and keeping aside must use the same path for the entry
// to match.
std::set<std::filesystem::path> pending;

bool is_pending(const std::filesystem::path& state_file) {
  const std::lock_guard lock(pending_mutex);
  return pending.contains(state_file);
}

}  // namespace

bool is_usable_state(const nlohmann::json& value) {
  if (!value.is_object()) return false;
  if (value.empty()) return true;
  const auto version = value.find("version");
  // get<double> reads integer and float versions alike; a version written as the string "3" is not
  // a number and so counts as unusable.
  return version != value.end() && version->is_number() && version->get<double>() >= 3;
}

void note_state_load(const std::filesystem::path& state_file, bool usable) {
  const std::lock_guard lock(pending_mutex);
  if (usable) {
    pending.erase(state_file);
  } else {
    pending.insert(state_file);
  }
}

std::expected<void, std::string> keep_unusable_state_aside(
    const std::filesystem::path& state_file) {
  if (!is_pending(state_file)) return {};
  const auto source = final_link_target(state_file);
  if (!source) return std::unexpected(source.error());
  if (is_regular_file_at(*source)) {
    std::string stem = state_file.stem().string();
    stem.append(".unusable-").append(std::to_string(wall_clock_milliseconds()));
    const NameCandidates names = [&](unsigned n) {
      std::string name = stem;
      if (n > 0) name.append("-").append(std::to_string(n));
      return std::optional<std::string>(name.append(".json"));
    };
    const auto folder = state_file.parent_path();
    if (!link_under_free_name(*source, folder, names)) {
      if (auto copied = copy_into_folder(*source, folder, names); !copied) {
        return std::unexpected(copied.error());
      }
    }
  }
  note_state_load(state_file, true);
  return {};
}

}  // namespace tessivar
