#pragma once

#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace tessivar {

// Whether the interface surely loads this stored value without resetting it: an object that is
// empty or whose "version" is a number of at least 3. Any other "version" counts as unusable, so
// a doubtful file is kept rather than lost.
bool is_usable_state(const nlohmann::json& value);

// Records what a load of the state file saw: a file that was there but unreadable or unusable
// is kept aside by the next save.
void note_state_load(const std::filesystem::path& state_file, bool usable);

// Called before a save replaces the state file: when the last load could not use the file, keeps
// it beside the state file under a name no entry bears yet ("tessivar_state.unusable-<ms>.json"),
// as a hard link or, where links are not possible, a copy, so the save destroys nothing the user
// had. A link is kept as the file it points to.
std::expected<void, std::string> keep_unusable_state_aside(const std::filesystem::path& state_file);

}  // namespace tessivar
