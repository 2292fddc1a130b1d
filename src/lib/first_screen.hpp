#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tessivar {

// A picture of the window's first screen (a PNG image) kept from the last session, so that the
// next start can draw it before the interface has run. It is kept beside the state file together
// with that file's identity, and given only while the state file is still that one.

inline constexpr const char* first_screen_file_name = "tessivar_first_screen.bin";
// Larger pictures are neither kept nor given.
inline constexpr std::size_t longest_first_screen = 32 << 20;

// Keeps the picture with the state file's identity now; with no state file, or a picture too
// large to keep, drops any kept one.
std::expected<void, std::string> keep_first_screen(std::string_view png);

// The kept picture, or none when there is none, it cannot be read, or the state file has changed
// since it was kept.
std::optional<std::string> kept_first_screen();

}  // namespace tessivar
