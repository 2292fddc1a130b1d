#pragma once

#include <expected>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/glob.hpp"

namespace shell {

// One permission's allowance (or denial) of one command.
struct Grant {
  bool local_pages = true;  // origin: pages served from the embedded assets
  std::vector<Glob> window_patterns;
  std::vector<Glob> webview_patterns;
  std::optional<int> command_scope;
};

struct Scope {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

struct PermissionTable {
  std::map<std::string, std::vector<Grant>, std::less<>> allowed;
  std::map<std::string, std::vector<Grant>, std::less<>> denied;
  std::map<int, Scope> command_scopes;
  std::map<std::string, Scope, std::less<>> global_scopes;
  bool check_application_commands = false;
};

struct Caller {
  std::string_view window_label;
  std::string_view webview_label;
  bool local_page = false;
};

// The scopes a permitted call may use: those of its matching grants and its plugin's global one.
struct GrantedScopes {
  std::vector<const Scope*> command;
  const Scope* global = nullptr;
};

// Checks one call of a built-in or plugin command ("area.operation" or "plugin.operation").
std::expected<GrantedScopes, std::string> check_command(const PermissionTable& table,
                                                        std::string_view command,
                                                        const Caller& caller);

}  // namespace shell
