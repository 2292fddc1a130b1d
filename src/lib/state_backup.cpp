#include "lib/state_backup.hpp"

#include <sys/stat.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "lib/file_io.hpp"
#include "lib/free_name.hpp"
#include "lib/js_number.hpp"
#include "lib/json_outline.hpp"
#include "lib/wall_clock.hpp"

namespace tessivar {

bool is_usable_state_text(std::string_view text) {
  const auto outline = outline_json(text);
  if (!outline || !outline->is_object) return false;
  if (outline->is_empty_object) return true;
  if (!outline->version) return false;
  const auto version = nlohmann::json::parse(*outline->version, nullptr, false);
  if (version.is_discarded()) return false;
  const double number = js_number(version);
  return std::isfinite(number) && number >= 3;
}

std::expected<void, std::string> keep_unusable_state_aside(
    const std::filesystem::path& state_file) {
  struct stat info {};
  if (::stat(state_file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  const auto text = read_whole_file(state_file);
  if (text && is_usable_state_text(*text)) return {};

  std::string stem = state_file.stem().string();
  stem.append(".unusable-").append(std::to_string(wall_clock_milliseconds()));
  const auto kept = link_under_free_name(state_file, state_file.parent_path(), [&](unsigned n) {
    std::string name = stem;
    if (n > 0) name.append("-").append(std::to_string(n));
    return std::optional<std::string>(name.append(".json"));
  });
  if (!kept) return std::unexpected(kept.error());
  return {};
}

}  // namespace tessivar
