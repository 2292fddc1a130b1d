#include "lib/first_screen.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "lib/atomic_file.hpp"
#include "lib/file_io.hpp"
#include "lib/state_files.hpp"
#include "lib/store_dir.hpp"

namespace tessivar {
namespace {

using json = nlohmann::json;

// What tells the state file the picture was kept with from any later one.
std::optional<json> state_identity(const std::filesystem::path& store) {
  const auto version = file_version(store / state_file_name);
  if (!version) return std::nullopt;
  constexpr std::int64_t ns_per_s = 1'000'000'000;
  return json{{"device", version->device},
              {"inode", version->inode},
              {"size", version->size},
              {"modifiedNs", version->modified_s * ns_per_s + version->modified_ns}};
}

std::optional<std::string> kept_html(const std::filesystem::path& file) {
  if (!is_regular_file_at(file)) return std::nullopt;
  const auto version = file_version(file);
  // Its text escaped in JSON beside the identity: quotes and backslashes take twice the room.
  if (!version || version->size > 2 * longest_first_screen + 4096) return std::nullopt;
  const auto text = read_whole_file(file);
  if (!text) return std::nullopt;
  const json kept = json::parse(*text, nullptr, false);
  if (!kept.is_object()) return std::nullopt;
  const auto html = kept.find("html");
  const auto identity = kept.find("stateFile");
  if (html == kept.end() || !html->is_string() || identity == kept.end()) return std::nullopt;
  return identity.value() == state_identity(file.parent_path())
             ? std::optional(html->get<std::string>())
             : std::nullopt;
}

}  // namespace

shell::Reply save_first_screen(const std::string& html) {
  const auto store = app_store_dir();
  if (!store) return std::unexpected(store.error());
  const auto file = *store / first_screen_file_name;
  const auto identity = state_identity(*store);
  if (!identity || html.size() > longest_first_screen) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return json(nullptr);
  }
  const std::string text = json{{"stateFile", *identity}, {"html", html}}.dump(
      -1, ' ', false, json::error_handler_t::replace);
  const auto saved = replace_file_atomically(file, [&](int fd) { return write_all(fd, text); });
  if (!saved) return std::unexpected(saved.error());
  return json(nullptr);
}

shell::Reply get_first_screen() {
  const auto store = app_store_dir();
  if (!store) return json(nullptr);
  const auto html = kept_html(*store / first_screen_file_name);
  return html ? json(*html) : json(nullptr);
}

}  // namespace tessivar
