#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/builder.hpp"
#include "shell/gobject.hpp"
#include "shell/plugin.hpp"

namespace shell {

// The last primary-button press on the web view, for window moves started by the page.
struct PointerPress {
  guint button = 0;
  gint root_x = 0;
  gint root_y = 0;
  guint32 time = 0;
};

// Everything the running application holds. Lives on the main thread for the whole run.
struct Runtime {
  AppContext context;
  RunOptions options;
  std::map<std::string, PluginCommand, std::less<>> commands;  // "plugin.operation"
  CommandHandler handler;
  std::vector<std::function<void()>> page_gone;  // the plugins' hooks
  std::string token;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  GObjectPtr<WebKitWebContext> web_context;
  Renderer renderer;
  FileAllowance file_allowance;
  PluginHost host;
  PointerPress last_press;
  GThreadPool* workers = nullptr;
  bool closing = false;
};

// The pieces the builder assembles, one file each.
void register_asset_scheme(Runtime& runtime);
void connect_bridge(Runtime& runtime, WebKitUserContentManager* manager);
void connect_navigation_policy(Runtime& runtime);
GtkWidget* build_menu_bar(Runtime& runtime);
void add_builtin_commands(Runtime& runtime);
void connect_drop_handling(Runtime& runtime);
void connect_key_routing(Runtime& runtime);
void request_close(Runtime& runtime);

// The page origin that the permission table calls "local pages".
inline constexpr const char* asset_scheme = "app";
bool is_local_page(const char* uri);

}  // namespace shell
