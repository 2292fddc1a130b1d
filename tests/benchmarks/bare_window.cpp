// The floor under any application on this web view: a GtkWindow holding one WebKitWebView that
// shows a tiny inline page, with the application's renderer decision and nothing else. The page
// logs "first-render <epoch ms>" once its first frame is drawn. Given an address, the window shows
// that page instead (the PDF benchmark's reference viewer).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

#include "shell/renderer.hpp"

namespace {

constexpr const char* page = R"(<!doctype html>
<html><head><title>floor</title></head><body><p>A bare window.</p><script>
requestAnimationFrame(() =>
  console.log("first-render " + (performance.timeOrigin + performance.now()).toFixed(1)));
</script></body></html>)";

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  gtk_init(&argc, &argv);
  const shell::Renderer renderer =
      shell::choose_renderer(shell::has_render_node(shell::gpu_device_dir));
  WebKitSettings* settings =
      webkit_settings_new_with_settings("enable-write-console-messages-to-stdout", TRUE, nullptr);
  shell::apply_renderer(settings, renderer);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1400, 900);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* view = webkit_web_view_new_with_settings(settings);
  g_object_unref(settings);
  if (argc > 1)
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  else
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, nullptr);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  gtk_main();
}
