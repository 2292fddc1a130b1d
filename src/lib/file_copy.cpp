/*
 * Copies a file into a folder through a temporary there: the bytes are copied in 1 MiB reads,
 * flushed and closed, then moved under the first free candidate name, and the folder flushed so
 * the new entry survives a crash.
 */
#include "lib/file_copy.hpp"

#include <fcntl.h>

#include <vector>

#include "lib/file_io.hpp"
#include "lib/temp_file.hpp"

namespace tessivar {
namespace {

std::expected<void, std::string> copy_contents(int from, int to) {
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const auto got = read_full(from, buffer);
    if (!got) return std::unexpected(got.error());
    if (auto written = write_all(to, std::string_view(buffer.data(), *got)); !written) {
      return written;
    }
    // read_full returns fewer bytes than the buffer only at end of file: 2.5 MiB takes reads of 1,
    // 1 and 0.5 MiB, while exactly 1 MiB ends on an empty read.
    if (*got < buffer.size()) return {};
  }
}

}  // namespace

std::expected<std::string, std::string> copy_into_folder(const std::filesystem::path& source,
                                                         const std::filesystem::path& folder,
                                                         const NameCandidates& candidates) {
  auto from = open_file(source, O_RDONLY);
  if (!from) return std::unexpected(from.error());
  auto temp = create_temp_file(folder, "copy");
  if (!temp) return std::unexpected(temp.error());
  if (auto copied = copy_contents(from->get(), temp->fd.get()); !copied) {
    return std::unexpected(copied.error());
  }
  if (auto synced = sync_file(temp->fd.get()); !synced) return std::unexpected(synced.error());
  if (auto closed = temp->fd.close(); !closed) return std::unexpected(closed.error());
  auto name = move_under_free_name(temp->path, folder, candidates);
  if (!name) return name;
  if (auto synced = sync_folder(folder); !synced) return std::unexpected(synced.error());
  return name;
}

}  // namespace tessivar
