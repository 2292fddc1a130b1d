#include "lib/pdf_access.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "common/os_error.hpp"
#include "lib/file_io.hpp"
#include "lib/store_dir.hpp"
#include "lib/text_trim.hpp"

namespace tessivar {
namespace {

// Whether every component of `folder` starts `file`, compared whole.
bool lies_inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  auto file_part = file.begin();
  for (const auto& folder_part : folder) {
    if (file_part == file.end() || *file_part != folder_part) return false;
    ++file_part;
  }
  return true;
}

// GLib's bound on what one encoding step writes, with room for the close after it.
constexpr std::size_t encoded_bound(std::size_t bytes) { return (bytes / 3 + 1) * 4 + 4 + 4; }

// Encodes the file piece by piece with GLib's encoder, straight into the answer, so only the
// Base64 text is held whole.
shell::Reply encode_file(const std::filesystem::path& path) {
  auto file = open_file(path, O_RDONLY);
  if (!file) return std::unexpected(file.error());
  struct stat info {};
  if (::fstat(file->get(), &info) != 0) return std::unexpected(common::last_os_error_text());
  std::vector<char> piece(3 << 18);
  std::string text, error;
  std::size_t length = 0;
  std::size_t capacity = encoded_bound(static_cast<std::size_t>(info.st_size)) + piece.size();
  gint state = 0, save = 0;
  bool done = false;
  // A file that grows while it is read gets more room.
  for (; !done && error.empty(); capacity *= 2) {
    text.resize_and_overwrite(capacity, [&](char* out, std::size_t) {
      while (!done && length + encoded_bound(piece.size()) <= capacity) {
        const auto got = read_full(file->get(), piece);
        if (!got) {
          error = got.error();
          break;
        }
        length += g_base64_encode_step(reinterpret_cast<const guchar*>(piece.data()), *got, FALSE,
                                       out + length, &state, &save);
        if (*got < piece.size()) {
          length += g_base64_encode_close(FALSE, out + length, &state, &save);
          done = true;
        }
      }
      return length;
    });
  }
  if (!error.empty()) return std::unexpected(error);
  return nlohmann::json(std::move(text));
}

// The canonical path of a stored file, or the answer that refuses it.
std::expected<std::filesystem::path, std::string> stored_file(const std::string& path) {
  const std::filesystem::path trimmed(trim_unicode_white_space(path));
  if (trimmed.empty()) return std::unexpected("Empty path");
  if (!is_regular_file_at(trimmed)) return std::unexpected("PDF file not found");
  const auto store = app_store_dir();
  if (!store) return std::unexpected(store.error());
  const auto uploads = *store / "uploads";
  if (auto created = create_folder(uploads); !created) return std::unexpected(created.error());

  std::error_code error;
  const auto canonical_uploads = std::filesystem::canonical(uploads, error);
  if (error) return std::unexpected(common::os_error_text(error.value()));
  const auto canonical_file = std::filesystem::canonical(trimmed, error);
  if (error) return std::unexpected("Invalid path: " + common::os_error_text(error.value()));
  if (!lies_inside(canonical_file, canonical_uploads)) {
    return std::unexpected("PDF must be inside Tessivar uploads");
  }
  return canonical_file;
}

}  // namespace

shell::Reply read_local_pdf_base64(const std::string& path) {
  const auto file = stored_file(path);
  if (!file) return std::unexpected(file.error());
  return encode_file(*file);
}

shell::Reply read_local_pdf_bytes(const std::string& path, ByteStretch stretch) {
  const auto file = stored_file(path);
  if (!file) return std::unexpected(file.error());
  auto bytes = read_file_stretch(
      *file, stretch.offset, stretch.length.value_or(std::numeric_limits<std::uint64_t>::max()));
  if (!bytes) return std::unexpected(bytes.error());
  return shell::Bytes{std::move(*bytes)};
}

}  // namespace tessivar
