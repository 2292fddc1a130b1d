#include "lib/store_dir.hpp"

#include <mutex>
#include <optional>
#include <set>

#include "common/home_folder.hpp"
#include "common/os_error.hpp"
#include "lib/file_copy.hpp"
#include "lib/file_io.hpp"
#include "lib/temp_file.hpp"

namespace tessivar {
namespace {

// A picture of the window that earlier builds kept at each close; nothing reads it any more.
constexpr const char* retired_picture_name = "tessivar_first_screen.bin";

// Removes the file, or a link in its place; a folder of that name is not one of ours.
void remove_retired_file(const std::filesystem::path& file) {
  std::error_code ignored;
  const auto status = std::filesystem::symlink_status(file, ignored);
  if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))
    std::filesystem::remove(file, ignored);
}

// The first use of a store folder in this run clears what an earlier run left half-written, and
// what an earlier build kept that this one does not use.
void sweep_at_first_use(const std::filesystem::path& store) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> swept;
  const std::lock_guard lock(mutex);
  if (!swept.insert(store).second) return;
  remove_stale_temp_files(store);
  remove_stale_temp_files(store / "uploads");
  remove_retired_file(store / retired_picture_name);
}

}  // namespace

std::expected<void, std::string> create_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected(common::os_error_text(error.value()));
  return {};
}

void migrate_legacy_store(const std::filesystem::path& legacy_folder,
                          const std::filesystem::path& store_folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(legacy_folder, error)) return;
  for (const char* name : {"saved_celex.json", "notes.json"}) {
    const auto legacy_file = legacy_folder / name;
    if (!can_examine(legacy_file) || can_examine(store_folder / name)) continue;
    (void)copy_into_folder(legacy_file, store_folder, [name](unsigned attempt) {
      return attempt == 0 ? std::optional<std::string>(name) : std::nullopt;
    });
  }
}

std::expected<std::filesystem::path, std::string> app_store_dir() {
  const auto support = common::application_support_directory();
  if (!support) return std::unexpected(no_data_directory_error);
  auto store = *support / "tessivar";
  if (can_examine(store)) {
    sweep_at_first_use(store);
    return store;
  }
  if (auto created = create_folder(store); !created) return std::unexpected(created.error());
  migrate_legacy_store(*support / "lirma", store);
  return store;
}

}  // namespace tessivar
