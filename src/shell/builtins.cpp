/*
 * Adds the shell's two window commands, "window.start_dragging" and "window.toggle_maximize". It
 * also records each button press on the view, so a later drag request can start from that press.
 * Each command answers its call with null when done.
 */
#include "shell/runtime.hpp"

namespace shell {
namespace {

// Uses the most recent press of any button; if it was not the primary button, for example a right
// click after a left one, the drag is refused.
void start_dragging(Runtime& runtime, PluginRequest request) {
  const PointerPress& press = runtime.last_press;
  if (press.button != 1) {
    request.call.respond(std::unexpected("no pointer press to start moving the window from"));
    return;
  }
  gtk_window_begin_move_drag(runtime.window, static_cast<gint>(press.button), press.root_x,
                             press.root_y, press.time);
  request.call.respond(nullptr);
}

void toggle_maximize(Runtime& runtime, PluginRequest request) {
  if (gtk_window_is_maximized(runtime.window))
    gtk_window_unmaximize(runtime.window);
  else
    gtk_window_maximize(runtime.window);
  request.call.respond(nullptr);
}

// Only single presses are recorded, not double or triple clicks. Returning FALSE lets the press
// still reach the page.
gboolean remember_press(GtkWidget*, GdkEventButton* event, gpointer data) {
  if (event->type == GDK_BUTTON_PRESS) {
    static_cast<Runtime*>(data)->last_press =
        PointerPress{event->button, static_cast<gint>(event->x_root),
                     static_cast<gint>(event->y_root), event->time};
  }
  return FALSE;
}

}  // namespace

void add_builtin_commands(Runtime& runtime) {
  g_signal_connect(runtime.view, "button-press-event", G_CALLBACK(remember_press), &runtime);
  // Wraps a plain function as a PluginCommand bound to this runtime, ignoring the PluginHost it is
  // passed.
  const auto bind = [&runtime](void (*command)(Runtime&, PluginRequest)) -> PluginCommand {
    return [&runtime, command](PluginRequest request, PluginHost&) {
      command(runtime, std::move(request));
    };
  };
  runtime.commands.emplace("window.start_dragging", RegisteredCommand{bind(start_dragging)});
  runtime.commands.emplace("window.toggle_maximize", RegisteredCommand{bind(toggle_maximize)});
}

}  // namespace shell
