/*
 * Claims a free name for a file in a folder by trying candidate names in order with a call that
 * fails with EEXIST on a taken name, moving to the next candidate on that error alone.
 * link_under_free_name claims with link(2). move_under_free_name tries link first and, when
 * linking fails for another reason, starts again with renameat2 and RENAME_NOREPLACE. Error
 * numbers become operating system text only at the two public entry points.
 */
#include "lib/free_name.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "common/os_error.hpp"

namespace tessivar {
namespace {

using Claim = int (*)(const char* from, const char* to);

// The claimed name, or the error number of the first failure that is not a taken name.
std::expected<std::string, int> claim_free_name(const std::filesystem::path& source,
                                                const std::filesystem::path& folder,
                                                const NameCandidates& candidates, Claim claim) {
  // Loops until a claim succeeds, the candidates run out or another error occurs; a generator that
  // never gives nullopt keeps being asked while names are taken.
  for (unsigned attempt = 0;; ++attempt) {
    auto name = candidates(attempt);
    // Running out of names reports EEXIST, the same as a taken name.
    if (!name) return std::unexpected(EEXIST);
    if (claim(source.c_str(), (folder / *name).c_str()) == 0) return std::move(*name);
    // errno is read straight after the failed claim, before any other call can change it.
    if (errno != EEXIST) return std::unexpected(errno);
  }
}

int rename_unless_taken(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

std::expected<std::string, std::string> with_error_text(std::expected<std::string, int> claimed) {
  if (!claimed) return std::unexpected(common::os_error_text(claimed.error()));
  return std::move(*claimed);
}

}  // namespace

std::expected<std::string, std::string> link_under_free_name(const std::filesystem::path& source,
                                                             const std::filesystem::path& folder,
                                                             const NameCandidates& candidates) {
  return with_error_text(claim_free_name(source, folder, candidates, ::link));
}

std::expected<std::string, std::string> move_under_free_name(const std::filesystem::path& file,
                                                             const std::filesystem::path& folder,
                                                             const NameCandidates& candidates) {
  auto linked = claim_free_name(file, folder, candidates, ::link);
  // A taken name or exhausted candidates is final, since renaming would meet the same names.
  if (linked || linked.error() == EEXIST) return with_error_text(std::move(linked));
  // Any other link failure restarts the candidates from attempt 0, now claiming by rename.
  auto renamed = claim_free_name(file, folder, candidates, rename_unless_taken);
  // A file system that has neither is best described by the link's error.
  if (!renamed && (renamed.error() == EINVAL || renamed.error() == ENOSYS)) {
    return with_error_text(std::move(linked));
  }
  return with_error_text(std::move(renamed));
}

}  // namespace tessivar
