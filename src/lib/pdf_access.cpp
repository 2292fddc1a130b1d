#include "lib/pdf_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "lib/base64.hpp"
#include "lib/file_io.hpp"
#include "lib/os_error.hpp"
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

// Encodes the file piece by piece, so only its Base64 text is held whole.
shell::Reply encode_file(const std::filesystem::path& path) {
  auto file = open_file(path, O_RDONLY);
  if (!file) return std::unexpected(file.error());
  struct stat info {};
  if (::fstat(file->get(), &info) != 0) return std::unexpected(last_os_error_text());
  std::string text;
  text.reserve(base64_length(static_cast<std::size_t>(info.st_size)));
  std::vector<char> piece(3 << 18);
  for (;;) {
    const auto got = read_full(file->get(), piece);
    if (!got) return std::unexpected(got.error());
    append_base64(text, std::string_view(piece.data(), *got));
    if (*got < piece.size()) return nlohmann::json(std::move(text));
  }
}

}  // namespace

shell::Reply read_local_pdf_base64(const std::string& path) {
  const std::filesystem::path trimmed(trim_unicode_white_space(path));
  if (trimmed.empty()) return std::unexpected("Empty path");
  if (!is_regular_file_at(trimmed)) return std::unexpected("PDF file not found");
  const auto store = app_store_dir();
  if (!store) return std::unexpected(store.error());
  const auto uploads = *store / "uploads";
  if (auto created = create_folder(uploads); !created) return std::unexpected(created.error());

  std::error_code error;
  const auto canonical_uploads = std::filesystem::canonical(uploads, error);
  if (error) return std::unexpected(os_error_text(error.value()));
  const auto canonical_file = std::filesystem::canonical(trimmed, error);
  if (error) return std::unexpected("Invalid path: " + os_error_text(error.value()));
  if (!lies_inside(canonical_file, canonical_uploads)) {
    return std::unexpected("PDF must be inside Tessivar uploads");
  }
  return encode_file(canonical_file);
}

}  // namespace tessivar
