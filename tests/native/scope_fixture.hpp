#pragma once

#include <string_view>

#include "lib/permission_table.hpp"
#include "shell/permission_data.hpp"

// The scopes the resolved table hands a call of the main window's own page.
inline shell::GrantedScopes granted_scopes(std::string_view command) {
  static const shell::PermissionTable table =
      shell::load_permission_table(tessivar::resolved_permissions).value();
  return shell::check_command(table, command, {"main", "main", true}).value();
}
