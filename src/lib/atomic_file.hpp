#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace tessivar {

// Writes the new content to the open file.
using ContentWriter = std::function<std::expected<void, std::string>(int fd)>;

// Runs once the new content is written, before it replaces the target; an error stops the save.
using BeforeReplace = std::function<std::expected<void, std::string>()>;

// Replaces the target's whole content with what write_content writes, so that it is always either
// the old file or the new one: the bytes go to a temporary file in the same folder, which is
// flushed to disk, renamed over the target, and the folder flushed. A new file gets mode 0666
// before the umask; an existing one keeps its permission bits. Through a symbolic link, the file
// it points to is replaced and the link kept.
std::expected<void, std::string> replace_file_atomically(const std::filesystem::path& path,
                                                         const ContentWriter& write_content,
                                                         const BeforeReplace& before_replace = {});

}  // namespace tessivar
