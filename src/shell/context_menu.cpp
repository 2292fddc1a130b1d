#include <vector>

#include "shell/runtime.hpp"

namespace shell {
namespace {

// What an editor's menu offers. Back, forward, stop and reload, opening, saving or copying the
// addresses of links, images and media, and the inspector are left out: nothing in the menu
// takes the window away from the page or loads it again.
bool is_editing_item(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
      return true;
    default:
      return false;
  }
}

// The items to remove: every other item, and each separator that would then open or close the
// menu or follow another separator.
std::vector<WebKitContextMenuItem*> items_to_remove(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuItem*> removed;
  WebKitContextMenuItem* separator = nullptr;  // held back until an item follows it
  bool kept_any = false;
  for (GList* entry = webkit_context_menu_get_items(menu); entry; entry = entry->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(entry->data);
    if (webkit_context_menu_item_is_separator(item)) {
      if (separator || !kept_any) removed.push_back(item);
      if (!separator && kept_any) separator = item;
    } else if (is_editing_item(webkit_context_menu_item_get_stock_action(item))) {
      kept_any = true;
      separator = nullptr;
    } else {
      removed.push_back(item);
    }
  }
  if (separator) removed.push_back(separator);
  return removed;
}

std::vector<std::string> item_names(WebKitContextMenu* menu) {
  auto* actions = static_cast<GEnumClass*>(g_type_class_ref(WEBKIT_TYPE_CONTEXT_MENU_ACTION));
  std::vector<std::string> names;
  for (GList* entry = webkit_context_menu_get_items(menu); entry; entry = entry->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(entry->data);
    const GEnumValue* value =
        g_enum_get_value(actions, webkit_context_menu_item_get_stock_action(item));
    names.emplace_back(value ? value->value_nick : "");
  }
  g_type_class_unref(actions);
  return names;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                         gpointer data) {
  for (WebKitContextMenuItem* item : items_to_remove(menu)) webkit_context_menu_remove(menu, item);
  const auto& runtime = *static_cast<Runtime*>(data);
  if (runtime.options.context_menu_shown) runtime.options.context_menu_shown(item_names(menu));
  // An empty menu is not shown at all.
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

}  // namespace

void connect_context_menu(Runtime& runtime) {
  g_signal_connect(runtime.view, "context-menu", G_CALLBACK(on_context_menu), &runtime);
}

}  // namespace shell
