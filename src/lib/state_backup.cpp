#include "lib/state_backup.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "lib/file_io.hpp"
#include "lib/free_name.hpp"
#include "lib/js_number.hpp"
#include "lib/json_outline.hpp"
#include "lib/wall_clock.hpp"

namespace tessivar {

namespace {

bool is_usable_state(const std::optional<JsonOutline>& outline) {
  if (!outline || !outline->is_object) return false;
  if (outline->is_empty_object) return true;
  if (!outline->version) return false;
  const auto version = nlohmann::json::parse(*outline->version, nullptr, false);
  if (version.is_discarded()) return false;
  const double number = js_number(version);
  return std::isfinite(number) && number >= 3;
}

bool is_usable_state_file(const std::filesystem::path& state_file) {
  const auto file = open_file(state_file, O_RDONLY);
  return file && is_usable_state(outline_json_file(file->get()));
}

}  // namespace

bool is_usable_state_text(std::string_view text) { return is_usable_state(outline_json(text)); }

std::expected<void, std::string> keep_unusable_state_aside(
    const std::filesystem::path& state_file) {
  struct stat info {};
  if (::stat(state_file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  if (is_usable_state_file(state_file)) return {};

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
