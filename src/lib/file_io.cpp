/*
 * Wraps the POSIX calls the file code uses: FileDescriptor owns one descriptor, open_file retries
 * interrupted opens and always sets close-on-exec, and the read and write helpers loop over
 * partial transfers and interruptions. Errors come back as the operating system's text, and the
 * stat-based queries report a missing file as false or nullopt.
 */
#include "lib/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/os_error.hpp"

namespace tessivar {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    // Closes the descriptor held before taking the other's, which is left at -1 so its destructor
    // closes nothing.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileResult FileDescriptor::close() {
  // Cleared before closing, so the descriptor is never closed twice; an interrupted close is not
  // reported as a failure.
  const int fd = std::exchange(fd_, -1);
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
    return std::unexpected(common::last_os_error_text());
  return {};
}

std::expected<FileDescriptor, std::string> open_file(const std::filesystem::path& path, int flags,
                                                     unsigned mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::unexpected(common::last_os_error_text());
  return FileDescriptor(fd);
}

FileResult write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(common::last_os_error_text());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::expected<std::size_t, std::string> read_full(int fd, std::span<char> buffer) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(common::last_os_error_text());
    }
    // End of file: the only case where the count comes back short of the buffer.
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path,
                                                        std::size_t spare) {
  auto file = open_file(path, O_RDONLY);
  if (!file) return std::unexpected(file.error());
  struct stat info {};
  if (::fstat(file->get(), &info) != 0) return std::unexpected(common::last_os_error_text());

  // Sized from the metadata, grown while the file keeps giving bytes.
  std::string bytes;
  std::size_t length = 0;
  // One byte past the reported size lets a file of unchanged size finish in one pass: a 100-byte
  // file with spare 0 gets capacity 101, reads 100 and stops. A file that grew fills the buffer,
  // so the capacity doubles and reading resumes at length.
  std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1 + spare;
  std::string error;
  for (;;) {
    bytes.resize_and_overwrite(capacity, [&](char* data, std::size_t) {
      const auto got = read_full(file->get(), std::span(data + length, capacity - length));
      if (!got) {
        error = got.error();
        // Keeps the bytes already read as the string's size; the error is returned right after.
        return length;
      }
      length += *got;
      return length;
    });
    if (!error.empty()) return std::unexpected(error);
    // Stops only with at least spare + 1 bytes unused, which means the last read met end of file.
    if (length + spare < capacity) return bytes;
    capacity *= 2;
  }
}

std::expected<std::vector<std::uint8_t>, std::string> read_file_stretch(
    const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length) {
  auto file = open_file(path, O_RDONLY);
  if (!file) return std::unexpected(file.error());
  struct stat info {};
  if (::fstat(file->get(), &info) != 0) return std::unexpected(common::last_os_error_text());
  const auto size = static_cast<std::uint64_t>(info.st_size);
  std::vector<std::uint8_t> bytes;
  // An offset at or past the end gives no bytes, not an error.
  if (offset >= size) return bytes;
  if (::lseek(file->get(), static_cast<off_t>(offset), SEEK_SET) < 0)
    return std::unexpected(common::last_os_error_text());
  // Clipped to what the file holds: size 1000, offset 900, length 500 gives 100 bytes; a file that
  // shrank since fstat gives fewer.
  bytes.resize(static_cast<std::size_t>(std::min(length, size - offset)));
  const auto got =
      read_full(file->get(), std::span(reinterpret_cast<char*>(bytes.data()), bytes.size()));
  if (!got) return std::unexpected(got.error());
  bytes.resize(*got);
  return bytes;
}

FileResult sync_file(int fd) {
  if (::fsync(fd) != 0) return std::unexpected(common::last_os_error_text());
  return {};
}

FileResult sync_folder(const std::filesystem::path& folder) {
  // Flushing the folder makes new or renamed entries in it durable.
  auto handle = open_file(folder, O_RDONLY | O_DIRECTORY);
  if (!handle) return std::unexpected(handle.error());
  return sync_file(handle->get());
}

std::expected<std::filesystem::path, std::string> final_link_target(
    const std::filesystem::path& path) {
  constexpr int most_links = 40;  // the kernel's own limit
  std::filesystem::path current = path;
  // Follows a chain of up to 40 links; one still pointing on after that gives ELOOP.
  for (int followed = 0; followed <= most_links; ++followed) {
    std::error_code error;
    // A failed symlink_status, as for a missing path, counts as not a link, so a path that does
    // not exist yet is returned for creating.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) {
      return current;
    }
    const auto target = std::filesystem::read_symlink(current, error);
    if (error) return std::unexpected(common::os_error_text(error.value()));
    // A relative target is taken from the link's folder; an absolute one replaces the whole path
    // through operator/.
    current = current.parent_path() / target;
  }
  return std::unexpected(common::os_error_text(ELOOP));
}

bool is_regular_file_at(const std::filesystem::path& path) {
  struct stat info {};
  // stat follows links, so a link to a regular file counts.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool can_examine(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::optional<FileVersion> file_version(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // Device and inode tell a file replaced by rename apart; size and the two nanosecond times tell
  // one changed in place.
  return FileVersion{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size),
                     info.st_mtim.tv_sec,
                     info.st_mtim.tv_nsec,
                     info.st_ctim.tv_sec,
                     info.st_ctim.tv_nsec};
}

}  // namespace tessivar
