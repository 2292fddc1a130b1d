/*
 * Builds the window's menu bar from lists of items, each with a label, an optional accelerator and
 * an optional action run against the Runtime. menu turns one list into a top-level item with its
 * submenu. It binds the accelerators in one group that build_menu_bar adds to the window, so the
 * window can fire them by key. Items without an action are shown greyed out, and the Edit items
 * hand their work to the web view's editing commands.
 */
#include "shell/runtime.hpp"

namespace shell {
namespace {

using Action = void (*)(Runtime&);

// An aggregate, so the lists below can leave out the accelerator and action, as in {"Services"}.
struct Item {
  const char* label;  // nullptr: a separator
  const char* accelerator = nullptr;
  Action action = nullptr;
};

// Hands the command to the web view, which applies it to the page's current selection or focus.
void editing(Runtime& runtime, const char* command) {
  webkit_web_view_execute_editing_command(runtime.view, command);
}

// Each call makes a new dialog, transient for the main window and destroyed on any response.
void show_about(Runtime& runtime) {
  GtkWidget* about = gtk_about_dialog_new();
  gtk_window_set_transient_for(GTK_WINDOW(about), runtime.window);
  gtk_about_dialog_set_program_name(GTK_ABOUT_DIALOG(about),
                                    runtime.context.identity.product_name.c_str());
  gtk_about_dialog_set_version(GTK_ABOUT_DIALOG(about), runtime.context.identity.version.c_str());
  // The installed icon in its larger sizes; otherwise the dialog shows the default window icon.
  const char* icon = runtime.context.identity.identifier.c_str();
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon))
    gtk_about_dialog_set_logo_icon_name(GTK_ABOUT_DIALOG(about), icon);
  g_signal_connect(about, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(about);
}

void toggle_fullscreen(Runtime& runtime) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(runtime.window));
  // With no GdkWindow yet, the window counts as not full screen, so the first press makes it full
  // screen.
  const bool full = window && (gdk_window_get_state(window) & GDK_WINDOW_STATE_FULLSCREEN);
  if (full)
    gtk_window_unfullscreen(runtime.window);
  else
    gtk_window_fullscreen(runtime.window);
}

void toggle_maximized(Runtime& runtime) {
  if (gtk_window_is_maximized(runtime.window))
    gtk_window_unmaximize(runtime.window);
  else
    gtk_window_maximize(runtime.window);
}

// Label and accelerator strings are read only during this call, so they need not outlive it.
GtkWidget* menu(Runtime& runtime, GtkAccelGroup* accelerators, const char* title,
                std::initializer_list<Item> items) {
  // A menu without items is shown insensitive and opens nothing, as the desktop shows one.
  if (items.size() == 0) {
    GtkWidget* top = gtk_menu_item_new_with_mnemonic(title);
    gtk_widget_set_sensitive(top, FALSE);
    return top;
  }
  GtkWidget* submenu = gtk_menu_new();
  // The shared group shows each entry's accelerator beside it and lets the window fire it by key.
  gtk_menu_set_accel_group(GTK_MENU(submenu), accelerators);
  for (const Item& item : items) {
    if (!item.label) {
      gtk_menu_shell_append(GTK_MENU_SHELL(submenu), gtk_separator_menu_item_new());
      continue;
    }
    GtkWidget* entry = gtk_menu_item_new_with_mnemonic(item.label);
    if (item.accelerator) {
      guint key = 0;
      GdkModifierType modifiers{};
      // Parses a string such as "<Control><Shift>z" into the key z and the Control and Shift
      // modifiers.
      gtk_accelerator_parse(item.accelerator, &key, &modifiers);
      gtk_widget_add_accelerator(entry, "activate", accelerators, key, modifiers,
                                 GTK_ACCEL_VISIBLE);
    }
    if (item.action) {
      // The action is stored on the widget, so one capture-free lambda serves every entry, and the
      // Runtime travels as the signal's data.
      g_object_set_data(G_OBJECT(entry), "shell-action", reinterpret_cast<gpointer>(item.action));
      g_signal_connect(entry, "activate", G_CALLBACK(+[](GtkMenuItem* self, gpointer data) {
                         auto action = reinterpret_cast<Action>(
                             g_object_get_data(G_OBJECT(self), "shell-action"));
                         action(*static_cast<Runtime*>(data));
                       }),
                       &runtime);
    } else {
      // No action: the entry is shown but cannot be chosen, as with Services and Hide Others.
      gtk_widget_set_sensitive(entry, FALSE);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(submenu), entry);
  }
  GtkWidget* top = gtk_menu_item_new_with_mnemonic(title);
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), submenu);
  return top;
}

}  // namespace

// The standard application menus: application, File, Edit, View, Window, Help.
GtkWidget* build_menu_bar(Runtime& runtime) {
  // One group serves every menu; the window holds its own reference, so dropping ours keeps the
  // group alive as long as the window.
  GtkAccelGroup* accelerators = gtk_accel_group_new();
  gtk_window_add_accel_group(runtime.window, accelerators);
  g_object_unref(accelerators);

  GtkWidget* bar = gtk_menu_bar_new();
  const auto add = [&](GtkWidget* top) { gtk_menu_shell_append(GTK_MENU_SHELL(bar), top); };
  const std::string product = runtime.context.identity.product_name;
  // Built here, so its c_str stays valid through the menu call that reads it.
  const std::string about = "About " + product;
  add(menu(runtime, accelerators, product.c_str(),
           {{about.c_str(), nullptr, show_about},
            {nullptr},
            {"Services"},
            {nullptr},
            {"Hide", "<Control>h", [](Runtime& r) { gtk_window_iconify(r.window); }},
            {"Hide Others"},
            {nullptr},
            {"Quit", "<Control>q", request_close}}));
  // Shares request_close with Quit and with Window > Close Window; only this entry and Quit carry
  // a key, so each key is bound once.
  add(menu(runtime, accelerators, "_File", {{"Close Window", "<Control>w", request_close}}));
  add(menu(
      runtime, accelerators, "_Edit",
      {{"Undo", "<Control>z", [](Runtime& r) { editing(r, WEBKIT_EDITING_COMMAND_UNDO); }},
       {"Redo", "<Control><Shift>z", [](Runtime& r) { editing(r, WEBKIT_EDITING_COMMAND_REDO); }},
       {nullptr},
       {"Cut", "<Control>x", [](Runtime& r) { editing(r, WEBKIT_EDITING_COMMAND_CUT); }},
       {"Copy", "<Control>c", [](Runtime& r) { editing(r, WEBKIT_EDITING_COMMAND_COPY); }},
       {"Paste", "<Control>v", [](Runtime& r) { editing(r, WEBKIT_EDITING_COMMAND_PASTE); }},
       {"Select All", "<Control>a",
        [](Runtime& r) { editing(r, WEBKIT_EDITING_COMMAND_SELECT_ALL); }}}));
  // Toggled against the window's actual state, so a change made by the window manager is followed.
  add(menu(runtime, accelerators, "_View", {{"Full Screen", "F11", toggle_fullscreen}}));
  // Minimize and Hide both iconify the window, under different keys.
  add(menu(runtime, accelerators, "_Window",
           {{"Minimize", "<Control>m", [](Runtime& r) { gtk_window_iconify(r.window); }},
            {"Maximize", nullptr, toggle_maximized},
            {nullptr},
            {"Close Window", nullptr, request_close}}));
  add(menu(runtime, accelerators, "_Help", {}));
  return bar;
}

}  // namespace shell
