/*
 * Keeps a PNG of the first screen in the store folder behind a one-line JSON header that records
 * the state file's identity (device, inode, size and modification time in nanoseconds) at the time
 * it was kept. keep_first_screen writes the header and then the picture through
 * replace_file_atomically, or removes the kept file when there is no state file or the picture is
 * empty or too large. kept_first_screen reads the file back and gives the bytes after the header
 * only while the identity it records matches state_identity's answer for the current state file.
 */
#include "lib/first_screen.hpp"

#include <nlohmann/json.hpp>
#include <system_error>

#include "lib/atomic_file.hpp"
#include "lib/file_io.hpp"
#include "lib/state_files.hpp"
#include "lib/store_dir.hpp"

namespace tessivar {
namespace {

using json = nlohmann::json;

// The file: one line of JSON telling the state file the picture was kept with, then the PNG.
constexpr char header_end = '\n';
// Bounds the header both in the size allowed for the whole file and in how far the line break may
// lie.
constexpr std::size_t longest_header = 4096;

// What tells the state file the picture was kept with from any later one.
std::optional<json> state_identity(const std::filesystem::path& store) {
  // A failed stat, such as a missing state file, gives nullopt.
  const auto version = file_version(store / state_file_name);
  if (!version) return std::nullopt;
  // Folds seconds and nanoseconds into one count: 2 s and 500 ns give 2000000500.
  constexpr std::int64_t ns_per_s = 1'000'000'000;
  return json{{"device", version->device},
              {"inode", version->inode},
              {"size", version->size},
              {"modifiedNs", version->modified_s * ns_per_s + version->modified_ns}};
}

std::optional<std::string> kept_picture(const std::filesystem::path& file) {
  if (!is_regular_file_at(file)) return std::nullopt;
  const auto version = file_version(file);
  // Checking the size before reading keeps an oversized file from being loaded into memory.
  if (!version || version->size > longest_first_screen + longest_header) return std::nullopt;
  auto text = read_whole_file(file);
  if (!text) return std::nullopt;
  const auto end = text->find(header_end);
  if (end == std::string::npos || end > longest_header) return std::nullopt;
  // Parsing without exceptions turns bad JSON into a discarded value, which is not an object and
  // so is refused below.
  const json header = json::parse(std::string_view(*text).substr(0, end), nullptr, false);
  const auto identity = header.is_object() ? header.find("stateFile") : header.end();
  if (identity == header.end() || identity.value() != state_identity(file.parent_path()))
    return std::nullopt;
  // Removes the header and its line break, leaving only the PNG bytes.
  text->erase(0, end + 1);
  return std::move(*text);
}

}  // namespace

std::expected<void, std::string> keep_first_screen(std::string_view png) {
  const auto store = app_store_dir();
  if (!store) return std::unexpected(store.error());
  const auto file = *store / first_screen_file_name;
  const auto identity = state_identity(*store);
  // Removing the old file here keeps a picture from outliving the state it was kept with; a failed
  // removal is ignored and still reports success.
  if (!identity || png.empty() || png.size() > longest_first_screen) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return {};
  }
  const std::string header = json{{"stateFile", *identity}}.dump() + header_end;
  // Both writes run in the one callback; a failed header write returns before the PNG is written.
  return replace_file_atomically(file, [&](int fd) -> FileResult {
    if (auto written = write_all(fd, header); !written) return written;
    return write_all(fd, png);
  });
}

std::optional<std::string> kept_first_screen() {
  const auto store = app_store_dir();
  if (!store) return std::nullopt;
  return kept_picture(*store / first_screen_file_name);
}

}  // namespace tessivar
