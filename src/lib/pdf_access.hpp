#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/command.hpp"

namespace tessivar {

// Answers the whole file at `path` (trimmed) in standard Base64, only when its canonical path
// lies inside the canonical uploads folder.
shell::Reply read_local_pdf_base64(const std::string& path);

// A stretch of a file: `length` bytes from `offset`, or all of it from there without a length.
struct ByteStretch {
  std::uint64_t offset = 0;
  std::optional<std::uint64_t> length;
};

// The same file under the same checks, answered as a binary value, which a call that asks for
// bytes gets as they are: the stretch asked for, shorter where the file ends first and empty from
// its end on.
shell::Reply read_local_pdf_bytes(const std::string& path, ByteStretch stretch = {});

}  // namespace tessivar
