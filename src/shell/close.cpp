#include "shell/gobject.hpp"
#include "shell/runtime.hpp"

namespace shell {
namespace {

constexpr guint close_timeout_ms = 2000;
constexpr glong longest_question = 2000;  // characters of the page's text the question shows

void stop_close_timeout(Runtime& runtime) {
  if (runtime.close_timeout) g_source_remove(std::exchange(runtime.close_timeout, 0u));
}

void answer_close_question(Runtime& runtime, bool close_anyway) {
  if (close_anyway)
    close_now(runtime);
  else
    runtime.closing = false;
}

// The page's text as a label shows it: valid UTF-8, a very long one cut short.
std::string question_text(const char* text) {
  GCharPtr valid(g_utf8_make_valid(text, -1));
  if (g_utf8_strlen(valid.get(), -1) <= longest_question) return valid.get();
  GCharPtr cut(g_utf8_substring(valid.get(), 0, longest_question));
  return std::string(cut.get()) + "…";
}

// The page could not finish its work: the user decides whether the window closes anyway.
void ask_whether_to_close(Runtime& runtime, const std::string& text) {
  if (runtime.options.answer_close)
    return answer_close_question(runtime, runtime.options.answer_close(text));
  GtkWidget* dialog = gtk_message_dialog_new(
      runtime.window,
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "Close the window anyway?");
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Keep Open", GTK_RESPONSE_CANCEL, "_Close Anyway",
                         GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  g_signal_connect(
      dialog, "response", G_CALLBACK(+[](GtkDialog* shown, gint response, gpointer data) {
        gtk_widget_destroy(GTK_WIDGET(shown));
        answer_close_question(*static_cast<Runtime*>(data), response == GTK_RESPONSE_ACCEPT);
      }),
      &runtime);
  gtk_widget_show(dialog);
}

// The page's close hooks have answered: null when their work is done, else the text to show.
void on_close_hooks_done(GObject* view, GAsyncResult* result, gpointer data) {
  const PageAnswer answer = finish_page_call(view, result);
  // Cancelled once the run has ended: the runtime is gone.
  if (answer.cancelled) return;
  JSCValue* value = answer.value.get();
  auto& runtime = *static_cast<Runtime*>(data);
  stop_close_timeout(runtime);
  if (!runtime.window) return;
  if (value && jsc_value_is_string(value)) {
    GCharPtr text(jsc_value_to_string(value));
    return ask_whether_to_close(runtime, question_text(text.get()));
  }
  close_now(runtime);
}

}  // namespace

void close_now(Runtime& runtime) {
  stop_close_timeout(runtime);
  if (runtime.window) gtk_widget_destroy(GTK_WIDGET(runtime.window));
}

void close_at_latest_in(Runtime& runtime, guint ms) {
  stop_close_timeout(runtime);
  runtime.close_timeout = g_timeout_add_once(
      ms,
      +[](gpointer data) {
        auto& runtime = *static_cast<Runtime*>(data);
        runtime.close_timeout = 0;  // this source ends as the callback returns
        close_now(runtime);
      },
      &runtime);
}

void request_close(Runtime& runtime) {
  if (runtime.closing) return;
  runtime.closing = true;
  // The page finishes what it must save first; a page that does not answer cannot block quitting.
  close_at_latest_in(runtime, close_timeout_ms);
  webkit_web_view_call_async_javascript_function(
      runtime.view,
      "return window.__SHELL_BRIDGE__ ? await window.__SHELL_BRIDGE__.runCloseHooks() : null;", -1,
      nullptr, nullptr, nullptr, runtime.close_hooks.get(), on_close_hooks_done, &runtime);
}

}  // namespace shell
