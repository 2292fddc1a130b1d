#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <utility>

#include "lib/file_io.hpp"

namespace tessivar {

// A new file under a random hidden name, open for writing and removed again on destruction
// unless it has been moved away (kept).
struct TempFile {
  TempFile() = default;
  TempFile(TempFile&& other) noexcept
      : fd(std::move(other.fd)), path(std::exchange(other.path, {})), kept(other.kept) {}
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile();

  FileDescriptor fd;
  std::filesystem::path path;
  bool kept = false;
};

// Creates the file in `folder` with O_EXCL, mode 0666 before the umask; `stem` starts its name.
std::expected<TempFile, std::string> create_temp_file(const std::filesystem::path& folder,
                                                      std::string_view stem);

// Whether `name` is one create_temp_file gives.
bool is_temp_file_name(std::string_view name);

// Removes the files of `folder` that create_temp_file made and that were last changed before this
// process started: what a save or a copy that was killed left behind. Failures are ignored.
void remove_stale_temp_files(const std::filesystem::path& folder);

}  // namespace tessivar
