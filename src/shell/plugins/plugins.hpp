#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "shell/plugin.hpp"

// The shell's four plugins.
namespace shell::plugins {

struct OpenerOptions {
  bool open_links_on_click = false;  // adds the page script that routes external link clicks
};

// Answers a dialog in place of the user, for a test build only: given the operation ("open",
// "save", "message", "ask", "confirm") and its arguments, the answer the user would have given
// (a path or null, a list of paths, true or false).
using DialogAnswerer =
    std::function<nlohmann::json(std::string_view operation, const nlohmann::json& args)>;

struct DialogOptions {
  DialogAnswerer answer;  // empty: real dialogs
};

// For a test build only: every request goes through a proxy, and only the certificate
// authorities of a PEM file are trusted. Empty: direct connections and the system's trust store.
struct HttpOptions {
  std::string proxy_url;
  std::string ca_file;
};

Plugin opener(OpenerOptions options);
Plugin dialog(DialogOptions options = {});
Plugin fs();
Plugin http(const HttpOptions& options = {});

}  // namespace shell::plugins
