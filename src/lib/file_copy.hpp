#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "lib/free_name.hpp"

namespace tessivar {

// Copies the whole source file into `folder` under the first free candidate name and returns
// that name. The bytes go to a temporary file first and are flushed to disk, so a failed copy
// leaves nothing behind and no existing entry is ever replaced.
std::expected<std::string, std::string> copy_into_folder(const std::filesystem::path& source,
                                                         const std::filesystem::path& folder,
                                                         const NameCandidates& candidates);

}  // namespace tessivar
