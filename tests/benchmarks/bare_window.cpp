// The floor under any application on this web view: a GtkWindow of the application's size holding
// one WebKitWebView that shows the page at the address given, with the application's renderer
// decision and nothing else. The page's console messages go to standard output.
//   bare_window URL
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

#include "config/application.hpp"
#include "shell/renderer.hpp"

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  gtk_init(&argc, &argv);
  if (argc != 2) {
    std::fputs("usage: bare_window URL\n", stderr);
    return 2;
  }
  const shell::Renderer renderer =
      shell::choose_renderer(shell::has_render_node(shell::gpu_device_dir));
  WebKitSettings* settings =
      webkit_settings_new_with_settings("enable-write-console-messages-to-stdout", TRUE, nullptr);
  shell::apply_renderer(settings, renderer);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), config::window_width, config::window_height);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* view = webkit_web_view_new_with_settings(settings);
  g_object_unref(settings);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  gtk_main();
}
