/*
 * Provides the dialog plugin: native file choosers for open and save, and modal message, ask and
 * confirm boxes. When an answerer is configured, every command takes its answer from it and shows
 * no window. Every chosen path, from a chooser or from the answerer, joins the host's run-time
 * file allowance before the page sees it: files singly, folders as whole trees. A chooser's state
 * reaches its response handler in a heap ChooserReply, which the handler takes over.
 */
#include <gtk/gtk.h>

#include <filesystem>
#include <memory>

#include "shell/gobject.hpp"
#include "shell/page_scripts.hpp"
#include "shell/plugins/plugins.hpp"

namespace shell::plugins {
namespace {

// The chosen paths join the run-time file allowance; a chosen folder covers everything below it.
nlohmann::json record_chosen(nlohmann::json answer, FileAllowance& allowance, bool folders) {
  const auto record = [&](const nlohmann::json& path) {
    // Non-string and empty entries are skipped, so the null sent for a cancelled chooser records
    // nothing.
    if (!path.is_string() || path.get_ref<const std::string&>().empty()) return;
    if (folders)
      allowance.allow_tree(path.get<std::string>());
    else
      allowance.allow_file(path.get<std::string>());
  };
  // Handles both a single path and a list of paths from a multiple selection.
  if (answer.is_array())
    for (const nlohmann::json& path : answer) record(path);
  else
    record(answer);
  return answer;
}

// "pdf" becomes "*.[pP][dD][fF]", so that the filter ignores case.
std::string extension_pattern(const std::string& extension) {
  std::string pattern = "*.";
  // Letters become a two-case class, and glob metacharacters are bracketed so they match
  // literally. For example, "tar.gz" becomes "*.[tT][aA][rR].[gG][zZ]" and "a?" becomes
  // "*.[aA][?]".
  for (const char c : extension) {
    if (g_ascii_isalpha(c))
      pattern += std::string("[") + g_ascii_tolower(c) + g_ascii_toupper(c) + "]";
    else if (c == '*' || c == '?' || c == '[' || c == ']')
      pattern += std::string("[") + c + "]";
    else
      pattern += c;
  }
  return pattern;
}

std::expected<void, std::string> add_filters(GtkFileChooser* chooser,
                                             const nlohmann::json& filters) {
  // Missing filters mean no filter, not an error.
  if (filters.is_null()) return {};
  const std::string malformed = "filters must be a list of {name, extensions}";
  if (!filters.is_array()) return std::unexpected(malformed);
  for (const nlohmann::json& entry : filters) {
    // Each entry must be an object with an array of extensions. The name defaults to empty, and
    // non-string extensions are skipped. On an error, the filters already added stay on the
    // chooser, which choose then drops.
    if (!entry.is_object() || !entry.value("extensions", nlohmann::json()).is_array())
      return std::unexpected(malformed);
    GtkFileFilter* filter = gtk_file_filter_new();  // floating; the chooser sinks it
    gtk_file_filter_set_name(filter, entry.value("name", std::string()).c_str());
    for (const nlohmann::json& extension : entry["extensions"])
      if (extension.is_string())
        gtk_file_filter_add_pattern(filter,
                                    extension_pattern(extension.get<std::string>()).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
  return {};
}

void place_default_path(GtkFileChooser* chooser, const std::string& default_path, bool save) {
  if (default_path.empty()) return;
  const std::filesystem::path path(default_path);
  std::error_code error;
  // An existing folder opens as the current folder. Otherwise the parent folder is used if it
  // exists, and a save also suggests the file name: for "/home/u/report.pdf" that is the folder
  // /home/u and the name report.pdf. The error_code stops is_directory from throwing.
  if (std::filesystem::is_directory(path, error)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  if (path.has_parent_path() && std::filesystem::is_directory(path.parent_path(), error))
    gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
  if (save) gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
}

// Owns the chooser, which keeps the native dialog alive until its response. The allowance pointer
// comes from the host, which lives as long as the application.
struct ChooserReply {
  GObjectPtr<GtkFileChooserNative> chooser;
  Responder respond;
  FileAllowance* allowance;
  bool multiple;
  bool folders;
};

void on_chooser_response(GtkNativeDialog*, gint response, gpointer data) {
  // Taking ownership frees the reply and the chooser when this handler returns.
  std::unique_ptr<ChooserReply> reply(static_cast<ChooserReply*>(data));
  nlohmann::json answer = nullptr;
  // Any response other than accept answers null. In single mode the first name is used, and an
  // empty list leaves null.
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(reply->chooser.get()));
    nlohmann::json paths = nlohmann::json::array();
    for (GSList* name = names; name; name = name->next)
      paths.push_back(static_cast<const char*>(name->data));
    g_slist_free_full(names, g_free);
    if (reply->multiple)
      answer = std::move(paths);
    else if (!paths.empty())
      answer = std::move(paths[0]);
  }
  reply->respond(record_chosen(std::move(answer), *reply->allowance, reply->folders));
}

void choose(PluginRequest request, PluginHost& host, bool save) {
  const nlohmann::json& args = json_args(request.call.args);
  // directory and multiple only apply when opening; a save ignores them.
  const bool folders = !save && args.value("directory", false);
  const bool multiple = !save && args.value("multiple", false);
  const GtkFileChooserAction action = save      ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : folders ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                : GTK_FILE_CHOOSER_ACTION_OPEN;
  const std::string title = args.value("title", std::string(save ? "Save" : "Open"));
  GObjectPtr<GtkFileChooserNative> chooser(gtk_file_chooser_native_new(
      title.c_str(), host.window, action, save ? "_Save" : "_Open", "_Cancel"));
  auto* file_chooser = GTK_FILE_CHOOSER(chooser.get());
  gtk_file_chooser_set_select_multiple(file_chooser, multiple);
  gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, save);
  // Bad filters answer with an error before anything is shown, and the chooser is released when
  // this function returns.
  if (auto added = add_filters(file_chooser, args.value("filters", nlohmann::json())); !added)
    return request.call.respond(std::unexpected(added.error()));
  place_default_path(file_chooser, args.value("defaultPath", std::string()), save);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser.get()), TRUE);
  // The dialog pointer is taken here because the chooser is moved into the reply on the next line.
  auto* native = GTK_NATIVE_DIALOG(chooser.get());
  auto* reply = new ChooserReply{std::move(chooser), std::move(request.call.respond),
                                 host.file_allowance, multiple, folders};
  g_signal_connect(native, "response", G_CALLBACK(on_chooser_response), reply);
  gtk_native_dialog_show(native);
}

enum class Box { message, ask, confirm };

GtkMessageType message_type(const std::string& kind, Box box) {
  // Ask and confirm always use the question icon; kind only affects a plain message.
  if (box != Box::message) return GTK_MESSAGE_QUESTION;
  if (kind == "warning") return GTK_MESSAGE_WARNING;
  if (kind == "error") return GTK_MESSAGE_ERROR;
  return GTK_MESSAGE_INFO;
}

// A native message box; the answer (whether the user said yes or OK) goes to `done`.
void show_box(GtkWindow* parent, const nlohmann::json& args, Box box,
              std::function<void(bool)> done) {
  const GtkButtonsType buttons = box == Box::ask       ? GTK_BUTTONS_YES_NO
                                 : box == Box::confirm ? GTK_BUTTONS_OK_CANCEL
                                                       : GTK_BUTTONS_OK;
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      message_type(args.value("kind", std::string()), box), buttons, "%s",
      args.value("message", std::string()).c_str());
  if (const auto title = text_arg(args, "title"))
    gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
  // The callback is copied to the heap for the handler. The destroy notify deletes it once the
  // connection goes away with the dialog. Yes or OK give true; any other response, such as closing
  // the window, gives false.
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* shown, gint response, gpointer data) {
        (*static_cast<std::function<void(bool)>*>(data))(response == GTK_RESPONSE_YES ||
                                                         response == GTK_RESPONSE_OK);
        gtk_widget_destroy(GTK_WIDGET(shown));
      }),
      new std::function<void(bool)>(std::move(done)),
      +[](gpointer data, GClosure*) { delete static_cast<std::function<void(bool)>*>(data); },
      static_cast<GConnectFlags>(0));
  gtk_widget_show(dialog);
}

PluginCommand box_command(Box box, const DialogAnswerer& answer, const char* operation) {
  return [box, answer, operation](PluginRequest request, PluginHost& host) {
    const nlohmann::json& args = json_args(request.call.args);
    Responder respond = std::move(request.call.respond);
    // With an answerer, a message always answers null, and ask or confirm are true only when the
    // answerer gives a boolean true.
    if (answer) {
      const nlohmann::json given = answer(operation, args);
      return respond(box == Box::message ? nlohmann::json(nullptr)
                                         : nlohmann::json(given.is_boolean() && given.get<bool>()));
    }
    // A message box answers at once; the page does not wait for it to close.
    if (box == Box::message) {
      show_box(host.window, args, box, [](bool) {});
      return respond(nullptr);
    }
    // The responder is copied into the callback, so the page's promise stays open until the box is
    // closed.
    show_box(host.window, args, box, [respond](bool yes) { respond(yes); });
  };
}

PluginCommand chooser_command(bool save, const DialogAnswerer& answer) {
  return [save, answer](PluginRequest request, PluginHost& host) {
    // Without an answerer the real chooser is shown. Otherwise the answer is recorded in the
    // allowance just as a chosen path would be, with folders derived the same way as in choose.
    if (!answer) return choose(std::move(request), host, save);
    const nlohmann::json& args = json_args(request.call.args);
    const bool folders = !save && args.value("directory", false);
    request.call.respond(
        record_chosen(answer(save ? "save" : "open", args), *host.file_allowance, folders));
  };
}

}  // namespace

// Besides its commands, the plugin injects the alert_confirm_js page script.
Plugin dialog(DialogOptions options) {
  return Plugin{.name = "dialog",
                .page_script = page::alert_confirm_js,
                .commands = {{"open", chooser_command(false, options.answer)},
                             {"save", chooser_command(true, options.answer)},
                             {"message", box_command(Box::message, options.answer, "message")},
                             {"ask", box_command(Box::ask, options.answer, "ask")},
                             {"confirm", box_command(Box::confirm, options.answer, "confirm")}}};
}

}  // namespace shell::plugins
