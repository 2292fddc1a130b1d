#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/file_allowance.hpp"
#include "shell/permissions.hpp"

namespace shell {

// The folders that path patterns name: "$HOME" and "$APPLOCALDATA".
struct PathVariables {
  std::filesystem::path home;
  std::filesystem::path app_local_data;
};

// The current user's folders; the local-data folder is named after the application identifier.
// Both are empty when the user has no home folder.
PathVariables path_variables(std::string_view identifier);

// A path pattern: an absolute path, optionally starting with a variable, whose components are
// globs; a component "**" stands for any number of components.
bool path_pattern_matches(std::string_view pattern, const PathVariables& variables,
                          const std::filesystem::path& path);

// HTTP client: the address must match a URL pattern of the call's command scopes
// ("https://host[:port]/path-glob"), and none of their deny entries.
std::expected<void, std::string> check_http_address(const GrantedScopes& scopes,
                                                    std::string_view address);

// File system: the path, absolute, made lexically normal, must lie in the global scope or the
// run-time file allowance. Answers the normal path.
std::expected<std::filesystem::path, std::string> check_fs_path(const GrantedScopes& scopes,
                                                                const FileAllowance& allowance,
                                                                const PathVariables& variables,
                                                                std::string_view path);

// Link opening: an address admitted by a "url" glob, or a file admitted by a "path" entry; never
// with a named program.
std::expected<void, std::string> check_open_url(const GrantedScopes& scopes,
                                                std::string_view address, bool names_program);
std::expected<std::filesystem::path, std::string> check_open_path(const GrantedScopes& scopes,
                                                                  const PathVariables& variables,
                                                                  std::string_view path,
                                                                  bool names_program);

}  // namespace shell
