/*
 * Finds the current user's home directory, HOME first and the user database's entry second; the
 * application-support folder is built on it, and absence comes back as nullopt.
 */
#include "common/home_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace common {
namespace {

std::optional<std::filesystem::path> user_database_home() {
  long size_hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may answer -1 when no size is known, hence the 16384-byte start.
  std::vector<char> buffer(size_hint > 0 ? static_cast<std::size_t>(size_hint) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r answers ERANGE while the buffer is too small for the entry's strings; each retry
  // doubles it.
  while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') return std::nullopt;
  return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> home_directory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home);
  return user_database_home();
}

std::optional<std::filesystem::path> application_support_directory() {
  const auto home = home_directory();
  if (!home) return std::nullopt;
  return *home / "Library" / "Application Support";
}

}  // namespace common
