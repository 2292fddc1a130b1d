#pragma once

#include <string>

#include "shell/command.hpp"

namespace tessivar {

// Copies the file at `src_path` (trimmed) into the uploads folder under the filtered last
// component of `original_name`, stamped when that name is taken, and answers the copy's full
// path. No stored document is ever replaced.
shell::Reply import_document(const std::string& src_path, const std::string& original_name);

}  // namespace tessivar
