#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tessivar {

// The name to try at each attempt (0, 1, 2, ...), or nullopt when there is none left.
using NameCandidates = std::function<std::optional<std::string>(unsigned attempt)>;

// Hard-links `source` into `folder` under the first candidate name that no entry bears yet and
// returns that name. link(2) claims a name atomically and never replaces an entry.
std::expected<std::string, std::string> link_under_free_name(const std::filesystem::path& source,
                                                             const std::filesystem::path& folder,
                                                             const NameCandidates& candidates);

// Gives the finished file `file` in `folder` the first free candidate name and returns it: a hard
// link (the old name stays for the caller to remove) or, where the file system has no hard links,
// a rename that refuses to replace an entry. Neither ever replaces an entry.
std::expected<std::string, std::string> move_under_free_name(const std::filesystem::path& file,
                                                             const std::filesystem::path& folder,
                                                             const NameCandidates& candidates);

}  // namespace tessivar
