#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/builder.hpp"
#include "shell/call_pieces.hpp"
#include "shell/gobject.hpp"
#include "shell/main_post.hpp"
#include "shell/plugin.hpp"

namespace shell {

// The last primary-button press on the web view, for window moves started by the page.
struct PointerPress {
  guint button = 0;
  gint root_x = 0;
  gint root_y = 0;
  guint32 time = 0;
};

// The body of a call as its requests brought it, in pieces, each still unread.
using BodyPieces = std::vector<GObjectPtr<GInputStream>>;

// A page's call waiting for its answer, with its body. Touched on the main thread only.
struct PendingCall {
  GObjectPtr<WebKitURISchemeRequest> request;
  BodyPieces body;
};

struct RegisteredCommand {
  PluginCommand run;
  bool off_main_loop = false;
};

// Everything the running application holds. Lives on the main thread for the whole run.
struct Runtime {
  AppContext context;
  RunOptions options;
  std::map<std::string, RegisteredCommand, std::less<>> commands;  // "plugin.operation"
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
  GThreadPool* workers = nullptr;         // the application's commands
  GThreadPool* plugin_workers = nullptr;  // plugin commands that run off the main loop
  MainPost main_post;
  std::map<std::uint64_t, PendingCall> pending_calls;
  WaitingPieces uploads;  // pieces sent ahead of their call
  guint uploads_sweep = 0;
  std::uint64_t next_call = 1;
  bool closing = false;
  guint close_timeout = 0;
  GObjectPtr<GCancellable> close_hooks{g_cancellable_new()};
};

// The pieces the builder assembles, one file each.
void register_asset_scheme(Runtime& runtime);
void start_call_workers(Runtime& runtime);
void connect_navigation_policy(Runtime& runtime);
GtkWidget* build_menu_bar(Runtime& runtime);
void add_builtin_commands(Runtime& runtime);
void connect_drop_handling(Runtime& runtime);
void connect_key_routing(Runtime& runtime);
void connect_context_menu(Runtime& runtime);
// The answer of a function the shell ran in the page
// (webkit_web_view_call_async_javascript_function): its value, none when it failed; a cancelled
// call may have outlived the runtime.
struct PageAnswer {
  bool cancelled = false;
  GObjectPtr<JSCValue> value;
};
PageAnswer finish_page_call(GObject* view, GAsyncResult* result);

// Asks the page to finish its work first; when it cannot, the user decides whether to close.
void request_close(Runtime& runtime);
void close_now(Runtime& runtime);
// Closes once `ms` have passed, unless the window has closed by then.
void close_at_latest_in(Runtime& runtime, guint ms);

// The page origin that the permission table calls "local pages".
inline constexpr const char* asset_scheme = "app";
bool is_local_page(const char* uri);
bool is_local_origin(std::string_view origin);

// The page's calls to the shell are POST requests to this path of the page's own origin, answered
// by serve_call; no navigation ever goes there.
inline constexpr std::string_view call_path = "/__shell/call";
bool is_call_address(const char* uri);
void serve_call(Runtime& runtime, WebKitURISchemeRequest* request);

// Finishes a request of our scheme with bytes, or a text, of its own.
void finish_with_bytes(WebKitURISchemeRequest* request, guint status, GBytes* bytes,
                       const char* content_type);
void finish_with_text(WebKitURISchemeRequest* request, guint status, std::string text,
                      const char* content_type = "text/plain; charset=utf-8");

}  // namespace shell
