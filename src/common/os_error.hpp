#pragma once

#include <string>

namespace common {

// The operating system's description of an error number, followed by " (os error N)".
std::string os_error_text(int error_number);

// os_error_text for the current errno.
std::string last_os_error_text();

}  // namespace common
