#pragma once

#include <string>

#include "shell/command.hpp"

namespace tessivar {

// Answers the whole file at `path` (trimmed) in standard Base64, only when its canonical path
// lies inside the canonical uploads folder.
shell::Reply read_local_pdf_base64(const std::string& path);

// The same file under the same checks, answered as a binary value, which a call that asks for
// bytes gets as they are.
shell::Reply read_local_pdf_bytes(const std::string& path);

}  // namespace tessivar
