#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "shell/permissions.hpp"

namespace shell {

// The permission table as the build resolves it: constant data, turned into a PermissionTable
// (its label patterns parsed) when the application context is built.
struct GrantData {
  std::string_view command;  // "area.operation" or "plugin.operation"
  bool denied = false;
  bool local_pages = true;
  std::span<const std::string_view> window_patterns;
  std::span<const std::string_view> webview_patterns;
  int command_scope = 0;  // 0: none
};

struct ScopeEntryData {
  int command_scope = 0;    // the command scope's number, or 0 for the plugin's global scope
  std::string_view plugin;  // owner of a global scope
  bool deny = false;
  std::string_view json;  // the entry, as JSON text
};

struct PermissionData {
  std::span<const GrantData> grants;
  std::span<const ScopeEntryData> scope_entries;
  bool check_application_commands = false;
};

std::expected<PermissionTable, std::string> load_permission_table(const PermissionData& data);

}  // namespace shell
