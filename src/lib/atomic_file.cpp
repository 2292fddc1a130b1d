#include "lib/atomic_file.hpp"

#include <fcntl.h>
#include <glib.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "common/os_error.hpp"
#include "lib/file_io.hpp"
#include "lib/temp_file.hpp"

namespace tessivar {
namespace {

// Removes the file on a thread that does only that, one file after another. A file still there
// when the process ends has a name the next start removes (remove_stale_temp_files).
void remove_apart(std::filesystem::path path) {
  static GThreadPool* const remover = g_thread_pool_new(
      [](gpointer data, gpointer) {
        const std::unique_ptr<std::filesystem::path> owned(
            static_cast<std::filesystem::path*>(data));
        ::unlink(owned->c_str());
      },
      nullptr, 1, FALSE, nullptr);
  g_thread_pool_push(remover, new std::filesystem::path(std::move(path)), nullptr);
}

}  // namespace

std::expected<void, std::string> replace_file_atomically(const std::filesystem::path& path,
                                                         const ContentWriter& write_content,
                                                         const BeforeReplace& before_replace) {
  // A symbolic link stays one: the new content replaces the file it points to.
  const auto resolved = final_link_target(path);
  if (!resolved) return std::unexpected(resolved.error());
  const auto& target = *resolved;
  const auto folder = target.has_parent_path() ? target.parent_path() : ".";
  auto temp = create_temp_file(folder, target.filename().string());
  if (!temp) return std::unexpected(temp.error());

  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      ::fchmod(temp->fd.get(), existing.st_mode & 07777) != 0) {
    return std::unexpected(common::last_os_error_text());
  }
  if (auto written = write_content(temp->fd.get()); !written) return written;
  // Start the disk writes now, so that they overlap whatever runs before the flush.
  (void)::sync_file_range(temp->fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  if (before_replace) {
    if (auto ready = before_replace(); !ready) return ready;
  }
  if (auto synced = sync_file(temp->fd.get()); !synced) return synced;
  if (auto closed = temp->fd.close(); !closed) return closed;
  // The old content keeps a second name through the rename, so that the rename does not free
  // its blocks, which takes tens of milliseconds for a large file; the name goes afterwards, on
  // a thread of its own. Where no link can be made, the rename frees them.
  std::optional<std::filesystem::path> old_content;
  if (is_regular_file_at(target)) {
    if (auto linked = link_under_temp_name(target)) old_content = std::move(*linked);
  }
  const bool renamed = ::rename(temp->path.c_str(), target.c_str()) == 0;
  const auto rename_error = renamed ? std::string() : common::last_os_error_text();
  if (old_content) remove_apart(std::move(*old_content));
  if (!renamed) return std::unexpected(rename_error);
  temp->kept = true;
  return sync_folder(folder);
}

}  // namespace tessivar
