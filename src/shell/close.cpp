#include <algorithm>
#include <cstdint>
#include <memory>

#include "shell/gobject.hpp"
#include "shell/runtime.hpp"

namespace shell {
namespace {

// A page that answers nothing in this time is asked whether it still runs; one that answers
// neither is asked about.
constexpr guint page_answer_ms = 2000;
// The longest the page's work at close may take before the user is asked whether to wait on.
constexpr gint64 longest_work_us = 30 * G_USEC_PER_SEC;
constexpr glong longest_question = 2000;  // characters of the page's text the question shows
constexpr const char* silent_page_text =
    "The window's page does not answer: its latest changes may not be saved.";
constexpr const char* long_work_text =
    "Saving is taking long: the latest changes may not be on disk yet.";

void stop_close_timeout(Runtime& runtime) {
  if (runtime.close_timeout) g_source_remove(std::exchange(runtime.close_timeout, 0u));
}

void close_question_gone(Runtime& runtime) {
  if (runtime.close_question) gtk_widget_destroy(std::exchange(runtime.close_question, nullptr));
}

void answer_close_question(Runtime& runtime, bool close_anyway) {
  runtime.close_question = nullptr;
  if (close_anyway) return close_now(runtime);
  stop_close_timeout(runtime);
  runtime.closing = false;
}

// The page's text as a label shows it: valid UTF-8, a very long one cut short.
std::string question_text(const char* text) {
  GCharPtr valid(g_utf8_make_valid(text, -1));
  if (g_utf8_strlen(valid.get(), -1) <= longest_question) return valid.get();
  GCharPtr cut(g_utf8_substring(valid.get(), 0, longest_question));
  return std::string(cut.get()) + "…";
}

// The page could not finish its work: the user decides whether the window closes anyway. A page
// that finishes while the question is shown closes the window all the same.
void ask_whether_to_close(Runtime& runtime, const std::string& text) {
  stop_close_timeout(runtime);
  close_question_gone(runtime);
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
  runtime.close_question = dialog;
  gtk_widget_show(dialog);
}

// Which close an answer of the page belongs to: one the user has kept open is over.
struct CloseCall {
  Runtime* runtime;
  std::uint64_t close;
};

Runtime* runtime_of_current_close(gpointer data, const PageAnswer& answer) {
  const std::unique_ptr<CloseCall> call(static_cast<CloseCall*>(data));
  // Cancelled once the run has ended: the runtime is gone.
  if (answer.cancelled) return nullptr;
  Runtime& runtime = *call->runtime;
  const bool current = runtime.closing && runtime.close_count == call->close && runtime.window;
  return current ? &runtime : nullptr;
}

void call_for_close(Runtime& runtime, const char* body, GAsyncReadyCallback done) {
  webkit_web_view_call_async_javascript_function(runtime.view, body, -1, nullptr, nullptr, nullptr,
                                                 runtime.close_hooks.get(), done,
                                                 new CloseCall{&runtime, runtime.close_count});
}

// Runs `then` once `ms` have passed, in place of what was due before.
void close_after(Runtime& runtime, guint ms, CloseStep then) {
  stop_close_timeout(runtime);
  runtime.close_due = then;
  runtime.close_timeout = g_timeout_add_once(
      ms,
      +[](gpointer data) {
        auto& runtime = *static_cast<Runtime*>(data);
        runtime.close_timeout = 0;  // this source ends as the callback returns
        runtime.close_due(runtime);
      },
      &runtime);
}

// The page's close hooks have answered: null when their work is done, else the text to show.
void on_close_hooks_done(GObject* view, GAsyncResult* result, gpointer data) {
  const PageAnswer answer = finish_page_call(view, result);
  Runtime* current = runtime_of_current_close(data, answer);
  if (!current) return;
  Runtime& runtime = *current;
  stop_close_timeout(runtime);
  close_question_gone(runtime);
  JSCValue* value = answer.value.get();
  // A page that could not be asked has told nothing of its work.
  if (!value) return close_now(runtime);
  if (jsc_value_is_string(value)) {
    GCharPtr text(jsc_value_to_string(value));
    return ask_whether_to_close(runtime, question_text(text.get()));
  }
  close_now(runtime);
}

void ask_about_long_work(Runtime& runtime) { ask_whether_to_close(runtime, long_work_text); }

// The page still runs: its work goes on until the longest bound since the close was asked for.
void on_page_alive(GObject* view, GAsyncResult* result, gpointer data) {
  const PageAnswer answer = finish_page_call(view, result);
  Runtime* current = runtime_of_current_close(data, answer);
  if (!current || current->close_question) return;
  Runtime& runtime = *current;
  if (!answer.value) return ask_whether_to_close(runtime, silent_page_text);
  const gint64 left = runtime.close_started + longest_work_us - g_get_monotonic_time();
  close_after(runtime, static_cast<guint>(std::max<gint64>(left, 0) / 1000), ask_about_long_work);
}

// The hooks have not answered in time: a page that answers a call of nothing is still working.
void ask_whether_page_runs(Runtime& runtime) {
  call_for_close(runtime, "return true;", on_page_alive);
  close_after(runtime, page_answer_ms,
              [](Runtime& runtime) { ask_whether_to_close(runtime, silent_page_text); });
}

}  // namespace

void close_now(Runtime& runtime) {
  stop_close_timeout(runtime);
  close_question_gone(runtime);
  if (runtime.window) gtk_widget_destroy(GTK_WIDGET(runtime.window));
}

void request_close(Runtime& runtime) {
  if (runtime.closing) return;
  runtime.closing = true;
  ++runtime.close_count;
  runtime.close_started = g_get_monotonic_time();
  // The page finishes what it must save first, however long it takes while it runs; a page that
  // does not answer, or whose work takes very long, is asked about.
  close_after(runtime, page_answer_ms, ask_whether_page_runs);
  call_for_close(
      runtime,
      "return window.__SHELL_BRIDGE__ ? await window.__SHELL_BRIDGE__.runCloseHooks() : null;",
      on_close_hooks_done);
}

}  // namespace shell
