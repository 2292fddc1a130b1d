/*
 * Imports a document by copying the trimmed source path into the store's uploads folder, created
 * when needed, under a filtered name that copy_into_folder picks from a generator of candidates.
 */
#include "lib/import_document.hpp"

#include <optional>

#include "common/utf8.hpp"
#include "lib/file_copy.hpp"
#include "lib/file_io.hpp"
#include "lib/store_dir.hpp"
#include "lib/text_trim.hpp"
#include "lib/upload_names.hpp"
#include "lib/wall_clock.hpp"

namespace tessivar {

shell::Reply import_document(const std::string& src_path, const std::string& original_name) {
  const std::filesystem::path source(trim_unicode_white_space(src_path));
  // The check follows links, so a link to a regular file is accepted as the source.
  if (!is_regular_file_at(source)) return std::unexpected("Source file does not exist");
  const auto store = app_store_dir();
  if (!store) return std::unexpected(store.error());
  const auto uploads = *store / "uploads";
  if (auto created = create_folder(uploads); !created) return std::unexpected(created.error());

  const auto component = last_path_component(original_name);
  // Without a usable last path component the base name is "document".
  const std::string name = filter_upload_name(component ? *component : "document");
  // The plain name first, then the stamped name, then the stamped name with a retry number.
  std::optional<std::uint64_t> stamp;
  const auto stored = copy_into_folder(source, uploads, [&](unsigned attempt) {
    if (attempt == 0) return std::optional<std::string>(name);
    // The time is read once, at the first retry, so every later candidate shares that stamp and
    // differs only by its retry number, counted from 0.
    if (!stamp) stamp = wall_clock_milliseconds();
    return std::optional<std::string>(
        unique_upload_path(uploads, name, *stamp, attempt - 1).filename().string());
  });
  if (!stored) return std::unexpected(stored.error());
  return common::utf8_lossy((uploads / *stored).string());
}

}  // namespace tessivar
