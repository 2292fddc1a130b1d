#include "lib/temp_file.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "lib/os_error.hpp"

namespace tessivar {
namespace {

std::expected<std::string, std::string> random_hex(std::size_t byte_count) {
  std::array<unsigned char, 16> bytes{};
  std::size_t filled = 0;
  while (filled < byte_count) {
    const ssize_t got = ::getrandom(bytes.data() + filled, byte_count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(last_os_error_text());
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
  if (!kept && !path.empty()) ::unlink(path.c_str());
}

std::expected<TempFile, std::string> create_temp_file(const std::filesystem::path& folder,
                                                      std::string_view stem) {
  constexpr int attempts = 16;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const auto suffix = random_hex(8);
    if (!suffix) return std::unexpected(suffix.error());
    std::string name = ".";
    name.append(stem).append(".").append(*suffix).append(".tmp");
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
    if (errno != EEXIST) break;
  }
  return std::unexpected(last_os_error_text());
}

}  // namespace tessivar
