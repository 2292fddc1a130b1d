#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessivar {

// An owned file descriptor, closed on destruction.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  ~FileDescriptor();

  int get() const { return fd_; }
  // Closes now and reports the error close gives, as os_error_text.
  std::expected<void, std::string> close();

 private:
  int fd_ = -1;
};

using FileResult = std::expected<void, std::string>;

// Opens with open(2); failures give the operating system's error text.
std::expected<FileDescriptor, std::string> open_file(const std::filesystem::path& path, int flags,
                                                     unsigned mode = 0);

FileResult write_all(int fd, std::string_view bytes);

// Reads until the buffer is full or the file ends; returns the number of bytes read.
std::expected<std::size_t, std::string> read_full(int fd, std::span<char> buffer);

// The file's bytes, in a string whose capacity leaves at least `spare` bytes past its end.
std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path,
                                                        std::size_t spare = 0);

// Up to `length` bytes of the file from `offset`: fewer where the file ends first, none from its
// end on.
std::expected<std::vector<std::uint8_t>, std::string> read_file_stretch(
    const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length);

FileResult sync_file(int fd);
FileResult sync_folder(const std::filesystem::path& folder);

// Where the chain of symbolic links at `path` ends (the path itself when it is no link), whether
// or not that entry exists; a relative link is taken from the link's own folder.
std::expected<std::filesystem::path, std::string> final_link_target(
    const std::filesystem::path& path);

// stat(2) following links: true for a regular file, false for anything else or a failure.
bool is_regular_file_at(const std::filesystem::path& path);
// stat(2) following links succeeds.
bool can_examine(const std::filesystem::path& path);

// What tells one version of a file from the next: the file (device and inode), its size and its
// times of change, as stat(2) gives them following links.
struct FileVersion {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified_s = 0, modified_ns = 0, changed_s = 0, changed_ns = 0;
  bool operator==(const FileVersion&) const = default;
};

// nullopt when stat(2) fails, the file being absent among others.
std::optional<FileVersion> file_version(const std::filesystem::path& path);

}  // namespace tessivar
