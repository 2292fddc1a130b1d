#include "shell/runtime.hpp"

namespace shell {
namespace {

// Files dropped on the window join the run-time file allowance. The page still sees the drop;
// the navigation policy keeps the window on the application's pages.
void on_drag_data_received(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint,
                           guint, gpointer user_data) {
  auto& runtime = *static_cast<Runtime*>(user_data);
  gchar** uris = gtk_selection_data_get_uris(data);
  if (!uris) return;
  for (gchar** uri = uris; *uri; ++uri) {
    GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr));
    if (path) runtime.file_allowance.allow_dropped(path.get());
  }
  g_strfreev(uris);
}

}  // namespace

void connect_drop_handling(Runtime& runtime) {
  if (!runtime.context.window.drop_handling) return;
  g_signal_connect(runtime.view, "drag-data-received", G_CALLBACK(on_drag_data_received), &runtime);
}

}  // namespace shell
