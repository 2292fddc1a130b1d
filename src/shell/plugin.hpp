#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/command.hpp"
#include "shell/context.hpp"
#include "shell/file_allowance.hpp"
#include "shell/permissions.hpp"

namespace shell {

// What the running shell offers a plugin command. Lives as long as the application.
struct PluginHost {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  const AppContext* context = nullptr;
  FileAllowance* file_allowance = nullptr;
};

// A permitted call. Plugin commands run on the main loop and answer through call.respond, now
// or later.
struct PluginRequest {
  CommandCall call;
  GrantedScopes scopes;
};

using PluginCommand = std::function<void(PluginRequest, PluginHost&)>;

struct Plugin {
  std::string name;  // the command prefix: "dialog" answers "dialog.open"
  std::string_view
      page_script;  // injected into every page after the context's scripts; may be empty
  std::map<std::string, PluginCommand, std::less<>> commands;  // by operation
  // Called on the main loop when the page that made the calls is gone (a new page was loaded,
  // its web process ended or the view closed): drop whatever the plugin holds for it.
  std::function<void()> page_gone;
};

}  // namespace shell
