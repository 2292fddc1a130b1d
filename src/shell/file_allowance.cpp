/*
 * Records the files and folders the user handed over at run time, behind one mutex, and answers
 * whether a path falls among them. Paths are normalised lexically when stored and when checked, so
 * checks compare path elements and resolve no symbolic links.
 */
#include "shell/file_allowance.hpp"

#include <algorithm>

namespace shell {
namespace {

std::filesystem::path normal(const std::filesystem::path& path) { return path.lexically_normal(); }

// True when every element of folder begins path, or when only the empty last element of a trailing
// separator is left over: /a/b/ admits /a/b/c.
bool inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto [folder_end, path_at] =
      std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folder_end == folder.end() ||
         (std::next(folder_end) == folder.end() && folder_end->empty());
}

}  // namespace

void FileAllowance::allow_file(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  files_.push_back(normal(path));
}

void FileAllowance::allow_tree(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  trees_.push_back(normal(folder));
}

void FileAllowance::allow_dropped(const std::filesystem::path& path) {
  std::error_code error;
  // A path whose kind cannot be read is not a directory here, so only that exact path is admitted.
  if (std::filesystem::is_directory(path, error))
    allow_tree(path);
  else
    allow_file(path);
}

bool FileAllowance::admits(const std::filesystem::path& path) const {
  const std::filesystem::path wanted = normal(path);
  std::lock_guard lock(mutex_);
  if (std::find(files_.begin(), files_.end(), wanted) != files_.end()) return true;
  return std::any_of(trees_.begin(), trees_.end(),
                     [&](const std::filesystem::path& tree) { return inside(wanted, tree); });
}

}  // namespace shell
