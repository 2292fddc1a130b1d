#pragma once

#include <cstdint>
#include <span>

namespace config {
// The default window icon's RGBA pixels, rows from the top.
std::span<const std::uint8_t> window_icon_rgba();
}  // namespace config
