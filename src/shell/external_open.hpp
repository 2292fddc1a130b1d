#pragma once

#include <expected>
#include <string>

namespace shell {

// Asks the system to open an address or file with its default handler.
std::expected<void, std::string> open_with_default_handler(const std::string& uri);

// The schemes the shell hands to the system rather than showing in the window.
bool is_external_scheme(const std::string& uri);

}  // namespace shell
