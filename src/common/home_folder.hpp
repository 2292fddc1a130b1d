#pragma once

#include <filesystem>
#include <optional>

namespace common {

// HOME when it is set and not empty, else the home directory of the user database's entry for
// the current user when it is not empty.
std::optional<std::filesystem::path> home_directory();

// The per-user application-support directory: the home directory joined with
// "Library/Application Support".
std::optional<std::filesystem::path> application_support_directory();

}  // namespace common
