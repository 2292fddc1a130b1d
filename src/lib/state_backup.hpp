#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessivar {

// Whether the interface can load this state file text: a JSON object that is empty or whose
// "version" converts (as JavaScript's Number does) to a finite number of at least 3.
bool is_usable_state_text(std::string_view text);

// Called before a save replaces the state file: when the file exists but cannot be read or holds
// an unusable value, hard-links it beside the state file under a name no entry bears yet
// ("tessivar_state.unusable-<ms>.json"), so the save destroys nothing the user had.
std::expected<void, std::string> keep_unusable_state_aside(const std::filesystem::path& state_file);

}  // namespace tessivar
