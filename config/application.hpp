#pragma once

#include <array>
#include <string_view>

// The application's compiled-in identity, window, security and build settings.
namespace config {

inline constexpr std::string_view product_name = "TessiVar Orvel";
inline constexpr std::string_view version = "0.1.0";
inline constexpr std::string_view identifier = "com.zenuko.tessivar";

inline constexpr std::string_view package_authors = "you";
inline constexpr std::string_view package_description = "Tessivar Orvel desktop app";
inline constexpr std::string_view package_name = "tessivar";

inline constexpr std::string_view window_label = "main";
inline constexpr std::string_view window_start_page = "index.html";
inline constexpr std::string_view window_title = product_name;
inline constexpr int window_width = 1400;
inline constexpr int window_height = 900;
inline constexpr bool window_devtools = false;
// The interface's background (its style sheet's --background), shown until the page has drawn.
inline constexpr std::string_view page_background = "#ffffff";

inline constexpr bool content_security_policy = false;  // no policy is added to served pages

inline constexpr std::string_view dev_url = "http://localhost:1420/";
inline constexpr std::string_view frontend_dist = "../dist";

inline constexpr std::array<std::string_view, 5> bundle_icons = {
    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
    "icons/icon.ico"};

inline constexpr int window_icon_size = 32;

// The start page asks for every face while its script loads: the faces are answered after the
// script, its style sheet and the stored workspace read at the same time.
inline constexpr std::array<std::string_view, 1> later_asset_types = {"font/"};

}  // namespace config
