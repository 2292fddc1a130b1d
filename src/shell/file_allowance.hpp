#pragma once

#include <filesystem>
#include <mutex>
#include <vector>

namespace shell {

// Paths the user handed to the application at run time (picked, chosen or dropped). Never stored.
// Safe to use from any thread.
class FileAllowance {
 public:
  void allow_file(const std::filesystem::path& path);
  void allow_tree(const std::filesystem::path& folder);
  // A dropped folder covers everything below it; a dropped file only itself.
  void allow_dropped(const std::filesystem::path& path);
  bool admits(const std::filesystem::path& path) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> files_;
  std::vector<std::filesystem::path> trees_;
};

}  // namespace shell
