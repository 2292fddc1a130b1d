/*
 * Saves a file by writing a sibling temporary, flushing it, renaming it over the resolved target
 * and flushing the folder, so that a crash leaves either the old or the new content.
 */
#include "lib/atomic_file.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/os_error.hpp"
#include "lib/file_io.hpp"
#include "lib/temp_file.hpp"

namespace tessivar {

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

  // Only an existing regular file lends its permission bits; a missing target keeps the
  // temporary's creation mode.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      ::fchmod(temp->fd.get(), existing.st_mode & 07777) != 0) {
    return std::unexpected(common::last_os_error_text());
  }
  if (auto written = write_content(temp->fd.get()); !written) return written;
  // Start the disk writes now, so that they overlap whatever runs before the flush.
  (void)::sync_file_range(temp->fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  // before_replace runs once the content is written but not yet flushed; an error from it returns
  // before the rename, leaving the target untouched.
  if (before_replace) {
    if (auto ready = before_replace(); !ready) return ready;
  }
  // Flushed before the rename, so the target name never points at content that had not reached the
  // disk.
  if (auto synced = sync_file(temp->fd.get()); !synced) return synced;
  if (auto closed = temp->fd.close(); !closed) return closed;
  if (::rename(temp->path.c_str(), target.c_str()) != 0)
    return std::unexpected(common::last_os_error_text());
  // Set only after the rename succeeded; every earlier return leaves it unset.
  temp->kept = true;
  // Makes the rename itself durable.
  return sync_folder(folder);
}

}  // namespace tessivar
