#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace tessivar {

inline constexpr const char* no_data_directory_error = "Could not resolve data directory";

// The store folder "<home>/Library/Application Support/tessivar". An existing entry of any kind
// is returned as it is (its first use in a run removes what earlier runs and builds left that
// nothing reads); a missing one is created with its parents and then filled by
// migrate_legacy_store.
std::expected<std::filesystem::path, std::string> app_store_dir();

// Copies "saved_celex.json" and then "notes.json" from the legacy folder into the store folder,
// each only when the legacy file exists and the store folder has no entry of that name. Failures
// are ignored.
void migrate_legacy_store(const std::filesystem::path& legacy_folder,
                          const std::filesystem::path& store_folder);

// Creates the folder and its missing parents; an existing folder is not an error.
std::expected<void, std::string> create_folder(const std::filesystem::path& folder);

}  // namespace tessivar
