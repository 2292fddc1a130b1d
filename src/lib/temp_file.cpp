/*
 * Creates hidden files under random names for writing, and clears away the ones that earlier runs
 * left. create_temp_file builds each name from a stem and getrandom hex, then opens it with
 * O_EXCL. The returned TempFile unlinks the file when destroyed unless it is marked kept.
 * remove_stale_temp_files uses is_temp_file_name and process_start to delete only such files older
 * than this run.
 */
#include "lib/temp_file.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "common/os_error.hpp"

namespace tessivar {
namespace {

// Eight random bytes give the 16 hex digits that is_temp_file_name checks for.
constexpr std::size_t suffix_bytes = 8;
constexpr std::string_view temp_extension = ".tmp";

// Taken once when namespace statics are initialised; remove_stale_temp_files leaves any file last
// written at or after it.
const auto process_start = std::filesystem::file_time_type::clock::now();

// getrandom may give fewer bytes than asked, so it is called until byte_count are in. byte_count
// must stay at most 16, the array's size. Each byte becomes two lowercase digits, high half first:
// 0x3F gives "3f".
std::expected<std::string, std::string> random_hex(std::size_t byte_count) {
  std::array<unsigned char, 16> bytes{};
  std::size_t filled = 0;
  while (filled < byte_count) {
    const ssize_t got = ::getrandom(bytes.data() + filled, byte_count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(common::last_os_error_text());
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < byte_count; ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 0xF];
  }
  return hex;
}

}  // namespace

TempFile::~TempFile() {
  // A moved-from TempFile has an empty path, so only the last owner removes the file.
  if (!kept && !path.empty()) ::unlink(path.c_str());
}

std::expected<TempFile, std::string> create_temp_file(const std::filesystem::path& folder,
                                                      std::string_view stem) {
  // A name taken already is tried again under another.
  constexpr int attempts = 16;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const auto suffix = random_hex(suffix_bytes);
    if (!suffix) return std::unexpected(suffix.error());
    std::string name = ".";
    // Example: stem "notes" gives ".notes.<16 hex digits>.tmp".
    name.append(stem).append(".").append(*suffix).append(temp_extension);
    auto path = folder / name;
    int fd;
    do {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      TempFile file;
      file.fd = FileDescriptor(fd);
      file.path = std::move(path);
      return file;
    }
    // Only EEXIST tries a fresh suffix; any other open error ends the loop and is reported from
    // errno.
    if (errno != EEXIST) break;
  }
  return std::unexpected(common::last_os_error_text());
}

bool is_temp_file_name(std::string_view name) {
  // "." stem "." hex digits ".tmp", with a stem of at least one character.
  constexpr std::size_t digits = 2 * suffix_bytes;
  if (!name.starts_with('.') || !name.ends_with(temp_extension)) return false;
  name.remove_suffix(temp_extension.size());
  // The shortest match is ".", one stem character, "." and 16 digits, which is 19 characters once
  // ".tmp" is removed.
  if (name.size() < 2 + 1 + digits) return false;
  const auto suffix = name.substr(name.size() - digits);
  return name[name.size() - digits - 1] == '.' &&
         suffix.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

void remove_stale_temp_files(const std::filesystem::path& folder) {
  std::error_code error;
  // If the folder cannot be opened, the error code leaves the range empty and nothing is removed.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (is_temp_file_name(entry.path().filename().string()) &&
        entry.symlink_status(ignored).type() == std::filesystem::file_type::regular &&
        entry.last_write_time(ignored) < process_start) {
      std::filesystem::remove(entry.path(), ignored);
    }
  }
}

}  // namespace tessivar
