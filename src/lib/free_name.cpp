#include "lib/free_name.hpp"

#include <unistd.h>

#include <cerrno>

#include "lib/os_error.hpp"

namespace tessivar {

std::expected<std::string, std::string> link_under_free_name(const std::filesystem::path& source,
                                                             const std::filesystem::path& folder,
                                                             const NameCandidates& candidates) {
  for (unsigned attempt = 0;; ++attempt) {
    auto name = candidates(attempt);
    if (!name) return std::unexpected(os_error_text(EEXIST));
    if (::link(source.c_str(), (folder / *name).c_str()) == 0) return std::move(*name);
    if (errno != EEXIST) return std::unexpected(last_os_error_text());
  }
}

}  // namespace tessivar
