/*
 * Builds the shell permission table: the "main" window may start dragging and toggle maximize, and
 * is denied the devtools toggle.
 */
#include "lib/permission_table.hpp"

namespace tessivar {

std::expected<shell::PermissionTable, std::string> build_permission_table() {
  const shell::Grant main_window{.window_patterns = {"main"}};
  shell::PermissionTable table;
  table.allowed["window.start_dragging"] = {main_window};
  table.allowed["window.toggle_maximize"] = {main_window};
  table.denied["webview.toggle_devtools"] = {main_window};
  return table;
}

}  // namespace tessivar
