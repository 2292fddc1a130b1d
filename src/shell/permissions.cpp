/*
 * Decides whether a caller may run a command. If the command has a denial it is refused outright.
 * Otherwise at least one of its allowing grants must match the caller. The scopes of every
 * matching grant, plus the plugin-wide scope for the command's prefix, are returned for the
 * command to apply.
 */
#include "shell/permissions.hpp"

namespace shell {

namespace {

bool grant_matches(const Grant& grant, const Caller& caller) {
  // A grant limited to local pages fails for any other page. After that, one window or webview
  // label pattern must match, so a grant with no patterns never matches.
  if (grant.local_pages && !caller.local_page) return false;
  for (const Glob& pattern : grant.window_patterns)
    if (pattern.matches(caller.window_label)) return true;
  for (const Glob& pattern : grant.webview_patterns)
    if (pattern.matches(caller.webview_label)) return true;
  return false;
}

std::string_view plugin_of(std::string_view command) {
  // "fs.read_file" gives "fs"; a command without a dot is its own prefix.
  return command.substr(0, command.find('.'));
}

}  // namespace

std::expected<GrantedScopes, std::string> check_command(const PermissionTable& table,
                                                        std::string_view command,
                                                        const Caller& caller) {
  const std::string refusal = std::string(command) + " not allowed";
  // Only the key is checked: a denial refuses every caller, and its grants' patterns are not
  // consulted.
  if (table.denied.contains(command)) return std::unexpected(refusal + ": the command is denied");
  const auto allowed = table.allowed.find(command);
  if (allowed == table.allowed.end()) return std::unexpected(refusal + ": no permission grants it");
  GrantedScopes scopes;
  bool kept = false;
  for (const Grant& grant : allowed->second) {
    if (!grant_matches(grant, caller)) continue;
    kept = true;
    if (grant.command_scope) {
      // A scope number with no table entry is skipped. The pointers point into the table and stay
      // usable only while the table is alive and unchanged.
      if (const auto scope = table.command_scopes.find(*grant.command_scope);
          scope != table.command_scopes.end())
        scopes.command.push_back(&scope->second);
    }
  }
  if (!kept) return std::unexpected(refusal + " for this window or page");
  if (const auto global = table.global_scopes.find(plugin_of(command));
      global != table.global_scopes.end())
    scopes.global = &global->second;
  return scopes;
}

}  // namespace shell
