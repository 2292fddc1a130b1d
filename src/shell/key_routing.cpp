#include "shell/runtime.hpp"

namespace shell {
namespace {

// GTK offers a key to the window's accelerators before the focused widget, so the menu shortcuts
// (Ctrl+Z, C, V, X, A) would never reach the page. Here the focused widget goes first. The web
// view takes every key at once and answers later: a key the page did not handle comes back
// through this same handler, and the view then lets it pass, so only then do the window's
// accelerators and mnemonics get it. Every key is answered here, never by the window's own
// handler, which would hand the key to the view a second time.
gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer) {
  GtkWindow* window = GTK_WINDOW(widget);
  if (gtk_window_propagate_key_event(window, event)) return TRUE;
  if (gtk_window_activate_key(window, event)) return TRUE;
  gtk_bindings_activate_event(G_OBJECT(window), event);
  return TRUE;
}

}  // namespace

void connect_key_routing(Runtime& runtime) {
  g_signal_connect(runtime.window, "key-press-event", G_CALLBACK(on_key_press), nullptr);
}

}  // namespace shell
