#pragma once

#include <string>

#include "shell/command.hpp"

namespace tessivar {

// A picture of the window's first screen (its HTML) kept from the last session, so that the next
// start can draw it before the interface has run. It is kept beside the state file together with
// that file's identity, and given only while the state file is still that one.

inline constexpr const char* first_screen_file_name = "tessivar_first_screen.json";
// Larger pictures are neither kept nor given.
inline constexpr std::size_t longest_first_screen = 4 << 20;

// Keeps the picture with the state file's identity now; with no state file, drops any kept one.
// Answers null.
shell::Reply save_first_screen(const std::string& html);

// The kept picture as a text, or null when there is none, it cannot be read, or the state file
// has changed since it was kept.
shell::Reply get_first_screen();

}  // namespace tessivar
