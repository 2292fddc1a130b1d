#include "shell/external_open.hpp"

#include <gio/gio.h>

#include "shell/gobject.hpp"

namespace shell {

std::expected<void, std::string> open_with_default_handler(const std::string& uri) {
  GError* raw = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw)) return {};
  GErrorPtr error(raw);
  return std::unexpected(error ? std::string(error->message) : "could not open " + uri);
}

bool is_external_scheme(const std::string& uri) {
  GCharPtr scheme(g_uri_parse_scheme(uri.c_str()));
  if (!scheme) return false;
  const std::string name(scheme.get());
  return name == "http" || name == "https" || name == "mailto" || name == "tel";
}

}  // namespace shell
