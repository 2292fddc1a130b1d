/*
 * Decides whether a path or address asked for by a plugin command is admitted by its granted
 * scopes. Each check gathers deny and allow entries from the command's scopes, adding the global
 * scope for file and open checks. It refuses when a deny entry matches, and admits only when an
 * allow entry does, or, for the file system, the run-time allowance. Path entries are globbed one
 * component at a time, after $HOME or $APPLOCALDATA is expanded and both sides are normalised
 * lexically. URL entries are parsed into scheme, host, port and path glob.
 */
#include "shell/scopes.hpp"

#include <glib.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "common/home_folder.hpp"

namespace shell {
namespace {

using Entries = std::vector<const nlohmann::json*>;

// Every entry of one side (allow or deny) of the given scopes.
Entries entries(const GrantedScopes& scopes, bool deny, bool with_global) {
  Entries out;
  // A null scope pointer adds nothing; the pointers stay valid only while the GrantedScopes they
  // point into lives.
  const auto add = [&](const Scope* scope) {
    if (!scope) return;
    for (const nlohmann::json& entry : deny ? scope->deny : scope->allow) out.push_back(&entry);
  };
  for (const Scope* scope : scopes.command) add(scope);
  if (with_global) add(scopes.global);
  return out;
}

bool any_of(const Entries& list, const std::function<bool(const nlohmann::json&)>& test) {
  return std::any_of(list.begin(), list.end(), [&](const nlohmann::json* e) { return test(*e); });
}

std::string member(const nlohmann::json& entry, const char* name) {
  // A non-object entry, or one whose member is missing or not a string, yields an empty string,
  // which callers treat as matching nothing.
  if (!entry.is_object() || !entry.contains(name) || !entry[name].is_string()) return {};
  return entry[name].get<std::string>();
}

// Components of an absolute, lexically normal path; nullopt for a relative one.
std::optional<std::filesystem::path> normal_absolute(std::string_view text) {
  const std::filesystem::path path(text);
  // A relative path is refused, never resolved against the working directory; lexically_normal
  // then folds "." and "..", so "/a/b/../c" becomes "/a/c" without touching the disk.
  if (text.empty() || !path.is_absolute()) return std::nullopt;
  return path.lexically_normal();
}

std::filesystem::path expand(std::string_view pattern, const PathVariables& variables) {
  const auto replace =
      [&](std::string_view name,
          const std::filesystem::path& value) -> std::optional<std::filesystem::path> {
    if (!pattern.starts_with(name)) return std::nullopt;
    // Without a home folder the variable names nothing, so the pattern matches no path.
    if (value.empty()) return std::filesystem::path();
    const std::string_view rest = pattern.substr(name.size());
    // The variable must be a whole first component: "$HOMEX/a" is not expanded, and the pattern is
    // then used literally.
    if (!rest.empty() && rest.front() != '/') return std::nullopt;
    return std::filesystem::path(value.string() + std::string(rest));
  };
  // Only a leading variable is expanded; one that appears later in the pattern stays literal text.
  if (auto path = replace("$APPLOCALDATA", variables.app_local_data)) return *path;
  if (auto path = replace("$HOME", variables.home)) return *path;
  return std::filesystem::path(pattern);
}

bool components_match(std::vector<std::string>::const_iterator pattern,
                      std::vector<std::string>::const_iterator pattern_end,
                      std::vector<std::string>::const_iterator path,
                      std::vector<std::string>::const_iterator path_end) {
  if (pattern == pattern_end) return path == path_end;
  // "**" tries the rest of the pattern at the current component, then at each later one up to the
  // end, so it can stand for zero components. Example: "/","home","**","*.txt" against
  // "/","home","a","b.txt": "**" skips "a", then "*.txt" matches "b.txt".
  if (*pattern == "**") {
    for (auto from = path;; ++from) {
      if (components_match(std::next(pattern), pattern_end, from, path_end)) return true;
      if (from == path_end) return false;
    }
  }
  // Any other component consumes exactly one path component, so a glob there never spans a '/'.
  return path != path_end && glob_matches(*pattern, *path) &&
         components_match(std::next(pattern), pattern_end, std::next(path), path_end);
}

std::vector<std::string> components(const std::filesystem::path& path) {
  std::vector<std::string> out;
  // Iteration yields the root "/" as a part of its own, so an absolute pattern can only match an
  // absolute path. The empty part that a trailing slash produces is dropped.
  for (const auto& part : path)
    if (!part.empty()) out.push_back(part.string());
  return out;
}

bool path_entry_matches(const nlohmann::json& entry, const PathVariables& variables,
                        const std::filesystem::path& path) {
  const std::string pattern = member(entry, "path");
  // An entry without a string "path" member matches nothing, not everything.
  return !pattern.empty() && path_pattern_matches(pattern, variables, path);
}

struct UrlPattern {
  std::string scheme;
  std::string host;
  int port = -1;
  std::string path = "/*";
};

int default_port(std::string_view scheme) {
  // Only http and https have default ports; any other scheme answers -1, the same value as an
  // unspecified port.
  return scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
}

std::optional<UrlPattern> parse_url_pattern(std::string_view text) {
  const auto scheme_end = text.find("://");
  if (scheme_end == std::string_view::npos) return std::nullopt;
  UrlPattern pattern{std::string(text.substr(0, scheme_end)), {}};
  std::string_view rest = text.substr(scheme_end + 3);
  const auto path_start = rest.find('/');
  std::string_view authority = rest.substr(0, path_start);
  if (path_start != std::string_view::npos) pattern.path = rest.substr(path_start);
  if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    const std::string port(authority.substr(colon + 1));
    if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    pattern.port = std::stoi(port);
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return std::nullopt;
  // The host is lowercased here and the address's host below, so letter case in either never
  // decides a match.
  pattern.host = g_ascii_strdown(authority.data(), static_cast<gssize>(authority.size()));
  if (pattern.port == default_port(pattern.scheme)) pattern.port = -1;
  return pattern;
}

struct GUriUnref {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};

bool url_pattern_matches(const nlohmann::json& entry, GUri* uri) {
  if (!entry.is_string()) return false;
  const auto pattern = parse_url_pattern(entry.get_ref<const std::string&>());
  if (!pattern) return false;
  const std::string scheme = g_uri_get_scheme(uri);
  int port = g_uri_get_port(uri);
  if (port == default_port(scheme)) port = -1;
  const char* host = g_uri_get_host(uri);
  const std::string path = *g_uri_get_path(uri) ? g_uri_get_path(uri) : "/";
  std::unique_ptr<gchar, decltype(&g_free)> lower(g_ascii_strdown(host ? host : "", -1), g_free);
  // The scheme compares case-insensitively, but the host must equal the pattern's host exactly, so
  // a pattern names a single host with no wildcard. Only the path is globbed.
  return g_ascii_strcasecmp(scheme.c_str(), pattern->scheme.c_str()) == 0 &&
         pattern->host == lower.get() && port == pattern->port && glob_matches(pattern->path, path);
}

}  // namespace

PathVariables path_variables(std::string_view identifier) {
  // Each folder is empty when its lookup answers nothing, and an empty variable makes its patterns
  // match no path.
  const auto support = common::application_support_directory();
  return {common::home_directory().value_or(std::filesystem::path()),
          support ? *support / std::string(identifier) : std::filesystem::path()};
}

bool path_pattern_matches(std::string_view pattern, const PathVariables& variables,
                          const std::filesystem::path& path) {
  // Both sides are normalised, so "/a/./b" in either the pattern or the path matches "/a/b".
  const auto wanted = components(path.lexically_normal());
  const auto parts = components(expand(pattern, variables).lexically_normal());
  return components_match(parts.begin(), parts.end(), wanted.begin(), wanted.end());
}

std::expected<void, std::string> check_http_address(const GrantedScopes& scopes,
                                                    std::string_view address) {
  const std::string text(address);
  const std::string refusal = "the address " + text + " is outside the HTTP client's scope";
  // A parse failure, an address without a host or one carrying user information is refused before
  // any entry is consulted.
  std::unique_ptr<GUri, GUriUnref> uri(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
  // An address with user information is refused outright: it is the usual way to disguise a host.
  if (!uri || !g_uri_get_host(uri.get()) || g_uri_get_userinfo(uri.get()))
    return std::unexpected(refusal);
  const auto matches = [&](const nlohmann::json& entry) {
    return url_pattern_matches(entry, uri.get());
  };
  // Only command scopes count here, not the global one. Deny is checked first, and with no allow
  // entry at all every address is refused.
  if (any_of(entries(scopes, true, false), matches) ||
      !any_of(entries(scopes, false, false), matches))
    return std::unexpected(refusal);
  return {};
}

std::expected<std::filesystem::path, std::string> check_fs_path(const GrantedScopes& scopes,
                                                                const FileAllowance& allowance,
                                                                const PathVariables& variables,
                                                                std::string_view path) {
  const auto normal = normal_absolute(path);
  const std::string refusal =
      "forbidden path: " + std::string(path) + " is outside the file-system scope";
  if (!normal) return std::unexpected(refusal);
  const auto matches = [&](const nlohmann::json& entry) {
    return path_entry_matches(entry, variables, *normal);
  };
  // Deny entries, global ones included, beat both the allow entries and the run-time allowance: a
  // denied path stays refused even when the allowance admits it.
  if (any_of(entries(scopes, true, true), matches)) return std::unexpected(refusal);
  if (any_of(entries(scopes, false, true), matches) || allowance.admits(*normal)) return *normal;
  return std::unexpected(refusal);
}

std::expected<void, std::string> check_open_url(const GrantedScopes& scopes,
                                                std::string_view address, bool names_program) {
  const std::string text(address);
  // A named program is refused before the address is even validated.
  if (names_program) return std::unexpected("opening with a named program is not allowed");
  const auto matches = [&](const nlohmann::json& entry) {
    const std::string glob = member(entry, "url");
    // The glob is applied to the whole address text as given, unlike check_http_address, which
    // compares parsed parts.
    return !glob.empty() && glob_matches(glob, text);
  };
  // g_uri_is_valid refuses text that is not an absolute URI before any entry is consulted.
  if (!g_uri_is_valid(text.c_str(), G_URI_FLAGS_NONE, nullptr) ||
      any_of(entries(scopes, true, true), matches) ||
      !any_of(entries(scopes, false, true), matches))
    return std::unexpected("not allowed to open the address " + text);
  return {};
}

std::expected<std::filesystem::path, std::string> check_open_path(const GrantedScopes& scopes,
                                                                  const PathVariables& variables,
                                                                  std::string_view path,
                                                                  bool names_program) {
  if (names_program) return std::unexpected("opening with a named program is not allowed");
  const auto normal = normal_absolute(path);
  const auto matches = [&](const nlohmann::json& entry) {
    return path_entry_matches(entry, variables, *normal);
  };
  // normal is tested first because the matches lambda dereferences it; || short-circuits, so the
  // lambda never runs on nullopt.
  if (!normal || any_of(entries(scopes, true, true), matches) ||
      !any_of(entries(scopes, false, true), matches))
    return std::unexpected("not allowed to open the file " + std::string(path));
  // The normal path is answered, so the caller opens exactly what was checked, not the raw text.
  return *normal;
}

}  // namespace shell
