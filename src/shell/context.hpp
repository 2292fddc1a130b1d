#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/assets.hpp"
#include "shell/permissions.hpp"

namespace shell {

struct SemanticVersion {
  unsigned long major = 0, minor = 0, patch = 0;
  std::string pre_release;
  std::string build_metadata;
};

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

// Every window setting that GTK can honour; the defaults are the shell's own.
struct WindowConfig {
  std::string label = "main";
  std::string start_page = "index.html";
  std::string title = "Shell";
  WindowSize inner_size{800, 600};
  std::optional<bool> devtools;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool focus = true;
  bool visible = true;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool drop_handling = true;
  bool javascript = true;
  bool zoom_hotkeys = false;
  bool centered = false;
};

struct SecuritySettings {
  std::optional<std::string> content_security_policy;
  std::optional<std::string> dev_content_security_policy;
  bool freeze_prototype = false;
  bool asset_protocol = false;
};

struct Url {
  std::string scheme;
  std::string host;
  std::optional<int> port;
  std::string path;
};

struct BuildSettings {
  Url dev_url;
  std::string frontend_dist;
};

struct RgbaIcon {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;
};

// What the application hands the shell to run it: the shell takes it over for the whole run.
struct AppContext {
  Identity identity;
  PackageInfo package;
  WindowConfig window;
  SecuritySettings security;
  BuildSettings build;
  std::vector<std::string> bundle_icons;
  RgbaIcon default_window_icon;
  std::vector<std::string_view> page_scripts;
  EmbeddedAssets assets;
  // The assets whose content type starts with one of these are answered after the others asked
  // for meanwhile, so that they never hold those back.
  std::vector<std::string> later_asset_types;
  PermissionTable permissions;
};

}  // namespace shell
