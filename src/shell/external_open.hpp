#pragma once

#include <expected>
#include <functional>
#include <string>

namespace shell {

using Opened = std::function<void(std::expected<void, std::string>)>;

// Asks the system to open an address or file with its default handler; `done` learns whether
// it could, on the main loop.
void open_with_default_handler(const std::string& uri, Opened done);

// Asks the file manager to show a file in its folder.
void reveal_in_file_manager(const std::string& file_uri, Opened done);

// The schemes the shell hands to the system rather than showing in the window.
bool is_external_scheme(const std::string& uri);

}  // namespace shell
