/*
 * Builds and runs the whole application from a Builder's plugins, setup hook, page background and
 * command handler. run() initialises GTK, then fills a Runtime on its own stack. Runtime holds the
 * context, a random token, plugin commands named "plugin.operation", the web context, the window
 * and the web view. Every signal handler gets that Runtime's address, so it is usable only until
 * run returns. The order matters: the view is made before the connect_* steps that use it, and the
 * host is made after both widgets. The setup hook runs before gtk_main, and teardown follows the
 * loop's end.
 */
#include "shell/builder.hpp"

#include <glib/gstdio.h>

#include <utility>

#include "shell/memory_pressure.hpp"
#include "shell/page_scripts.hpp"
#include "shell/runtime.hpp"

namespace shell {
namespace {

// The App given to the setup hook; it reads the Runtime by reference, so it must not outlive run.
// It knows one window only, and only while runtime_.window is set, which the destroy handler
// clears.
class RunningApp final : public App {
 public:
  explicit RunningApp(Runtime& runtime) : runtime_(runtime) {}

  bool has_window(std::string_view label) const override {
    return runtime_.window && label == runtime_.context.window.label;
  }

  // The label must name the single window. Dark sets the GTK prefer-dark-theme property to TRUE;
  // light sets it to FALSE.
  std::expected<void, std::string> set_appearance(std::string_view label,
                                                  Appearance appearance) override {
    if (!has_window(label)) return std::unexpected("no window labelled " + std::string(label));
    GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(runtime_.window));
    if (!settings) return std::unexpected("no settings for the window");
    g_object_set(settings, "gtk-application-prefer-dark-theme",
                 appearance == Appearance::dark ? TRUE : FALSE, nullptr);
    return {};
  }

 private:
  Runtime& runtime_;
};

// Only the first placeholder is replaced, and a script without one comes back unchanged. Only the
// shell's own page scripts get the token; plugin and extra scripts are added verbatim.
std::string with_token(std::string_view script, const std::string& token) {
  std::string text(script);
  const std::string placeholder = "__SHELL_TOKEN__";
  if (const auto at = text.find(placeholder); at != std::string::npos)
    text.replace(at, placeholder.size(), token);
  return text;
}

// Each script goes into the top frame only, at document start; the local reference is dropped once
// the manager has the script.
void add_script(WebKitUserContentManager* manager, const std::string& source) {
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

// Scripts are added in a fixed order: the shell's own (with the token), then each plugin's
// non-empty script in registration order, then the test build's extras.
GObjectPtr<WebKitUserContentManager> content_manager(Runtime& runtime,
                                                     const std::vector<Plugin>& plugins) {
  GObjectPtr<WebKitUserContentManager> manager(webkit_user_content_manager_new());
  for (std::string_view script : runtime.context.page_scripts)
    add_script(manager.get(), with_token(script, runtime.token));
  for (const Plugin& plugin : plugins)
    if (!plugin.page_script.empty()) add_script(manager.get(), std::string(plugin.page_script));
  for (const std::string& script : runtime.options.extra_page_scripts)
    add_script(manager.get(), script);
  return manager;
}

// Developer extras are on only when devtools is set and true. Clipboard access from JavaScript is
// always granted. apply_renderer adjusts the settings last.
WebKitSettings* view_settings(const WindowConfig& window, const RunOptions& options,
                              Renderer renderer) {
  WebKitSettings* settings = webkit_settings_new_with_settings(
      "enable-developer-extras", window.devtools.value_or(false) ? TRUE : FALSE,
      "enable-javascript", window.javascript ? TRUE : FALSE, "javascript-can-access-clipboard",
      TRUE, "enable-write-console-messages-to-stdout", options.console_to_stdout ? TRUE : FALSE,
      nullptr);
  apply_renderer(settings, renderer);
  return settings;
}

// Returning TRUE stops GTK from destroying the window; request_close decides whether and when it
// closes.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  request_close(*static_cast<Runtime*>(data));
  return TRUE;
}

// The view shares the runtime's web context. The settings reference held here is released when
// this function returns.
GtkWidget* make_view(Runtime& runtime, WebKitUserContentManager* manager) {
  GObjectPtr<WebKitSettings> settings(
      view_settings(runtime.context.window, runtime.options, runtime.renderer));
  return GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", runtime.web_context.get(),
                                 "user-content-manager", manager, "settings", settings.get(),
                                 "is-controlled-by-automation",
                                 runtime.options.automation ? TRUE : FALSE, nullptr));
}

// Styles one widget's own node, none of its children.
void add_style(GtkWidget* widget, const std::string& rules) {
  // The provider is added at application priority to this widget's style context only; no load
  // error is collected.
  GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
  gtk_css_provider_load_from_data(css.get(), rules.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                 GTK_STYLE_PROVIDER(css.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// The view and the window behind it in the page's colour; the menu bar, which lets the window's
// colour through, keeps the toolkit's.
void paint_page_background(Runtime& runtime, GtkWidget* menu_bar, const std::string& colour) {
  GdkRGBA rgba;
  // An empty or unparsable colour leaves the toolkit's colours everywhere.
  if (colour.empty() || !gdk_rgba_parse(&rgba, colour.c_str())) return;
  webkit_web_view_set_background_color(runtime.view, &rgba);
  // The CSS uses the parsed colour written back out, not the raw text; "#112233", for example,
  // becomes "rgb(17,34,51)".
  GCharPtr parsed(gdk_rgba_to_string(&rgba));
  add_style(GTK_WIDGET(runtime.window),
            std::string("window { background-color: ") + parsed.get() + "; }");
  add_style(menu_bar, "menubar { background-color: @theme_bg_color; }");
}

// Every window of the application carries it: the main window, dialogs and message boxes.
void set_default_window_icon(const RgbaIcon& icon) {
  // The pixels must be 8-bit RGBA with no padding, so a 16×16 icon needs exactly 1024 bytes; any
  // other size sets no icon. The bytes are borrowed, not copied, so icon.rgba must outlive the
  // pixbuf.
  if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) return;
  GBytesPtr bytes(g_bytes_new_static(icon.rgba.data(), icon.rgba.size()));
  GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                         icon.width, icon.height, icon.width * 4));
  gtk_window_set_default_icon(pixbuf.get());
}

// extra_height, the menu bar's height, is added so the area below the bar gets inner_size. For
// example, 800×600 with a 24-pixel bar becomes a default size of 800×624.
void apply_window_config(GtkWindow* window, const WindowConfig& config, int extra_height) {
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, config.inner_size.width,
                              config.inner_size.height + extra_height);
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  gtk_window_set_accept_focus(window, config.focus);
  if (config.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) gtk_window_fullscreen(window);
}

// The start page is served from the asset scheme under the host "localhost".
std::string start_uri(const WindowConfig& window) {
  return std::string(asset_scheme) + "://localhost/" + window.start_page;
}

// Every view the automation session asks for is the one existing view; none is created.
GtkWidget* on_automation_view(WebKitAutomationSession*, gpointer data) {
  return GTK_WIDGET(static_cast<Runtime*>(data)->view);
}

// The session reports the product name as its application; the info reference is dropped once it
// is set.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto& runtime = *static_cast<Runtime*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, runtime.context.identity.product_name.c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view), &runtime);
}

// Sends the page's network requests to a proxy address that nothing answers.
void cut_network(WebKitWebContext* context) {
  WebKitNetworkProxySettings* proxy =
      webkit_network_proxy_settings_new("http://127.0.0.1:9", nullptr);
  webkit_website_data_manager_set_network_proxy_settings(
      webkit_web_context_get_website_data_manager(context), WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
      proxy);
  webkit_network_proxy_settings_free(proxy);
}

// A fresh random UUID each run, written into the shell's page scripts.
std::string random_token() {
  GCharPtr uuid(g_uuid_string_random());
  return uuid.get();
}

// Runs both on each page change and once after the loop. Zeroing the sweep id with exchange keeps
// a later call from removing the source twice. Hooks run in plugin registration order.
void page_gone(Runtime& runtime) {
  runtime.uploads.clear();
  if (runtime.uploads_sweep) g_source_remove(std::exchange(runtime.uploads_sweep, 0u));
  for (const auto& hook : runtime.page_gone) hook();
}

// What the plugins hold for a page is dropped when a new page replaces it or its process ends.
void connect_page_lifecycle(Runtime& runtime) {
  // Only a committed load counts: a navigation that starts and never commits leaves the current
  // page's state in place.
  g_signal_connect(runtime.view, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_COMMITTED) page_gone(*static_cast<Runtime*>(data));
                   }),
                   &runtime);
  g_signal_connect(runtime.view, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason,
                                  gpointer data) { page_gone(*static_cast<Runtime*>(data)); }),
                   &runtime);
}

}  // namespace

// Plugins accumulate; setup, page_background and command_handler each replace any earlier value.
// All of them must be called before run, which moves the handler and the plugins' commands out.
Builder& Builder::plugin(Plugin plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::page_background(std::string colour) {
  page_background_ = std::move(colour);
  return *this;
}

Builder& Builder::command_handler(CommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

std::expected<void, std::string> Builder::run(AppContext context, RunOptions options) {
  // The window's class (X11) and application id (Wayland) name the application, so the desktop
  // matches the window with the entry of the same name.
  g_set_prgname(context.identity.identifier.c_str());
  gdk_set_program_class(context.identity.identifier.c_str());
  // Must come before any widget is made; it fails when no display can be opened.
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected("cannot open the display");

  Runtime runtime{.context = std::move(context), .options = options};
  runtime.handler = std::move(handler_);
  runtime.token = random_token();
  // Commands are named by plugin and operation, e.g. plugin "fs" with operation "read" gives
  // "fs.read". off_main_loop travels with each command.
  for (Plugin& plugin : plugins_) {
    for (auto& [operation, command] : plugin.commands)
      runtime.commands.emplace(plugin.name + "." + operation,
                               RegisteredCommand{std::move(command), plugin.off_main_loop});
    if (plugin.page_gone) runtime.page_gone.push_back(std::move(plugin.page_gone));
  }

  // The renderer depends on whether a render node exists under gpu_device_dir.
  runtime.renderer = choose_renderer(has_render_node(options.gpu_device_dir));
  runtime.web_context.reset(new_web_context());
  // The web process parses what the user brings in: it runs confined, with no extra paths.
  webkit_web_context_set_sandbox_enabled(runtime.web_context.get(), TRUE);
  // The proxy is set before anything loads, so even the first request is cut off.
  if (options.offline) cut_network(runtime.web_context.get());
  // The scheme and call workers must exist before the view loads the start page through that
  // scheme.
  register_asset_scheme(runtime);
  start_call_workers(runtime);
  if (options.automation) {
    webkit_web_context_set_automation_allowed(runtime.web_context.get(), TRUE);
    g_signal_connect(runtime.web_context.get(), "automation-started",
                     G_CALLBACK(on_automation_started), &runtime);
  }

  set_default_window_icon(runtime.context.default_window_icon);
  // The destroy handler clears runtime.window, so has_window answers false afterwards, and ends
  // gtk_main.
  runtime.window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  g_signal_connect(runtime.window, "delete-event", G_CALLBACK(on_delete), &runtime);
  g_signal_connect(runtime.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     static_cast<Runtime*>(data)->window = nullptr;
                     gtk_main_quit();
                   }),
                   &runtime);
  // The manager must exist first, because the view takes it at construction.
  GObjectPtr<WebKitUserContentManager> manager = content_manager(runtime, plugins_);
  runtime.view = WEBKIT_WEB_VIEW(make_view(runtime, manager.get()));
  g_signal_connect(runtime.view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
                     close_now(*static_cast<Runtime*>(data));
                   }),
                   &runtime);
  connect_page_lifecycle(runtime);
  // The host captures the window and the view, so it is filled only after both exist.
  runtime.host =
      PluginHost{runtime.window, runtime.view, &runtime.context, &runtime.file_allowance};
  connect_navigation_policy(runtime);
  add_builtin_commands(runtime);
  connect_drop_handling(runtime);
  connect_key_routing(runtime);
  connect_context_menu(runtime);
  // Loading starts the web process, which then starts up while the window is assembled.
  if (!options.automation)
    webkit_web_view_load_uri(runtime.view, start_uri(runtime.context.window).c_str());

  GtkWidget* menu_bar = build_menu_bar(runtime);
  paint_page_background(runtime, menu_bar, page_background_);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(column), menu_bar, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(runtime.view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(runtime.window), column);
  // The bar is shown on its own first so its preferred height can be measured before the window
  // size is set.
  gtk_widget_show_all(menu_bar);
  int menu_height = 0;
  gtk_widget_get_preferred_height(menu_bar, nullptr, &menu_height);
  apply_window_config(runtime.window, runtime.context.window, menu_height);

  if (runtime.context.window.visible) gtk_widget_show_all(GTK_WIDGET(runtime.window));
  gtk_widget_grab_focus(GTK_WIDGET(runtime.view));

  RunningApp app(runtime);
  // The hook runs once the window is built and shown, before the loop. On failure its error is
  // returned and the loop is never entered.
  if (setup_) {
    if (auto done = setup_(app); !done) return std::unexpected(done.error());
  }
  gtk_main();
  // The loop has ended: no reply reaches WebKit any more (none may from another thread), what
  // the plugins held is released, and the queued work, the last save among it, runs to its end.
  runtime.main_post.close();
  page_gone(runtime);
  g_cancellable_cancel(runtime.close_hooks.get());
  // A pending close timeout would otherwise outlive the Runtime.
  if (runtime.close_timeout) g_source_remove(std::exchange(runtime.close_timeout, 0u));
  // Each pool runs its queued tasks and waits for them. Plugin workers finish before the general
  // workers, and pending calls are cleared only after both.
  g_thread_pool_free(runtime.plugin_workers, FALSE, TRUE);
  g_thread_pool_free(runtime.workers, FALSE, TRUE);
  runtime.pending_calls.clear();
  return {};
}

}  // namespace shell
