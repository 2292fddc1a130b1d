/*
 * Turns the build's constant permission data into a PermissionTable. Each grant's label patterns
 * are parsed as globs, and the grant is filed under allowed or denied by its command. Each scope
 * entry's JSON text is parsed and added to a numbered command scope or to its plugin's global
 * scope. The first bad pattern or bad JSON stops the load with a message.
 */
#include "shell/permission_data.hpp"

namespace shell {
namespace {

// Stops at the first pattern that fails to parse and prefixes the error with the command it
// belongs to.
std::expected<std::vector<Glob>, std::string> parse_patterns(
    std::span<const std::string_view> texts, std::string_view command) {
  std::vector<Glob> patterns;
  for (std::string_view text : texts) {
    auto pattern = Glob::parse(text);
    if (!pattern)
      return std::unexpected("label pattern of " + std::string(command) + ": " + pattern.error());
    patterns.push_back(std::move(*pattern));
  }
  return patterns;
}

}  // namespace

std::expected<PermissionTable, std::string> load_permission_table(const PermissionData& data) {
  PermissionTable table;
  table.check_application_commands = data.check_application_commands;
  for (const GrantData& entry : data.grants) {
    auto windows = parse_patterns(entry.window_patterns, entry.command);
    if (!windows) return std::unexpected(windows.error());
    auto webviews = parse_patterns(entry.webview_patterns, entry.command);
    if (!webviews) return std::unexpected(webviews.error());
    Grant grant{.local_pages = entry.local_pages,
                .window_patterns = std::move(*windows),
                .webview_patterns = std::move(*webviews)};
    // 0 means no scope, so the optional is left empty.
    if (entry.command_scope != 0) grant.command_scope = entry.command_scope;
    auto& grants = entry.denied ? table.denied : table.allowed;
    grants[std::string(entry.command)].push_back(std::move(grant));
  }
  for (const ScopeEntryData& entry : data.scope_entries) {
    // Parsing with exceptions off yields a discarded value on bad text instead of throwing.
    nlohmann::json value = nlohmann::json::parse(entry.json, nullptr, false);
    if (value.is_discarded())
      return std::unexpected("scope entry is not JSON: " + std::string(entry.json));
    // operator[] creates the scope on its first entry, so entries for the same number or plugin
    // collect in one Scope.
    Scope& scope = entry.command_scope != 0 ? table.command_scopes[entry.command_scope]
                                            : table.global_scopes[std::string(entry.plugin)];
    (entry.deny ? scope.deny : scope.allow).push_back(std::move(value));
  }
  return table;
}

}  // namespace shell
