#pragma once

#include <span>
#include <string_view>

#include "shell/assets.hpp"

namespace tessivar {

// The built interface, compiled in (generated at build time).
std::span<const shell::AssetEntry> web_asset_table();
std::span<const std::string_view> web_script_hashes();

}  // namespace tessivar
