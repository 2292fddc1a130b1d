// Test helper: owns the desktop clipboard (or, with --primary, the primary selection) with a text
// and/or a PNG image until another owner takes it or the process is ended, so real-window tests
// can paste through the window's own paste.
//   clipboard-owner [--primary] [--text TEXT] [--text-target TARGET] [--png FILE]
// The text is offered under GTK's text targets, or with --text-target under that one target
// alone, as plain X programs offer it (UTF8_STRING, STRING, TEXT).
// Prints "ready" once it owns the clipboard.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum Target : guint { text_target, image_target };

struct Content {
  std::string text;
  bool has_text = false;
  GdkPixbuf* image = nullptr;
};

void answer(GtkClipboard*, GtkSelectionData* data, guint info, gpointer user) {
  const auto* content = static_cast<const Content*>(user);
  if (info == text_target) gtk_selection_data_set_text(data, content->text.c_str(), -1);
  if (info == image_target) gtk_selection_data_set_pixbuf(data, content->image);
}

void lost(GtkClipboard*, gpointer) { gtk_main_quit(); }

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  gtk_init(&argc, &argv);
  Content content;
  const char* only_text_target = nullptr;
  GdkAtom selection = GDK_SELECTION_CLIPBOARD;
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (std::strcmp(option, "--primary") == 0) {
      selection = GDK_SELECTION_PRIMARY;
      continue;
    }
    if (i + 1 == argc) break;
    const char* value = argv[++i];
    if (std::strcmp(option, "--text") == 0) {
      content.text = value;
      content.has_text = true;
    } else if (std::strcmp(option, "--text-target") == 0) {
      only_text_target = value;
    } else if (std::strcmp(option, "--png") == 0) {
      GError* error = nullptr;
      content.image = gdk_pixbuf_new_from_file(value, &error);
      if (!content.image) {
        std::fprintf(stderr, "clipboard-owner: %s\n", error->message);
        g_error_free(error);
        return 2;
      }
    }
  }
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  if (content.has_text && only_text_target)
    gtk_target_list_add(list, gdk_atom_intern(only_text_target, FALSE), 0, text_target);
  else if (content.has_text)
    gtk_target_list_add_text_targets(list, text_target);
  if (content.image) gtk_target_list_add_image_targets(list, image_target, TRUE);
  gint count = 0;
  GtkTargetEntry* entries = gtk_target_table_new_from_list(list, &count);
  GtkClipboard* clipboard = gtk_clipboard_get(selection);
  if (!gtk_clipboard_set_with_data(clipboard, entries, count, answer, lost, &content)) return 1;
  std::puts("ready");
  gtk_main();
  gtk_target_table_free(entries, count);
  gtk_target_list_unref(list);
  if (content.image) g_object_unref(content.image);
  return 0;
}
