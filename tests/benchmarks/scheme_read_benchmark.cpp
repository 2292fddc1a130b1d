// How long the page takes to read a 4 MiB answer of a custom scheme through the shell's capped
// bytes stream, with the stream's reads capped at sizes around answer_read_bytes: the largest read
// that still travels inside one WebKit message should be much faster than one byte more. When an
// upgrade of WebKitGTK moves the message's size, the step moves away from answer_read_bytes here.
// Needs a display:
//   xvfb-run -a build/tests/benchmarks/scheme_read_benchmark
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "shell/capped_bytes_stream.hpp"
#include "shell/gobject.hpp"

namespace {

using shell::answer_read_bytes;

constexpr std::size_t answer_bytes = 4 << 20;
constexpr std::string_view answer_path = "/answer/";
constexpr const char* page = "<!doctype html><title>scheme read</title>";

WebKitWebView* view = nullptr;

// bench://localhost/ is a blank page; bench://localhost/answer/N answers answer_bytes in reads of
// at most N bytes.
void serve(WebKitURISchemeRequest* request, gpointer) {
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  const bool answer = path.starts_with(answer_path);
  const std::size_t read_bytes =
      answer ? std::stoul(std::string(path.substr(answer_path.size()))) : 0;
  static const shell::GBytesPtr zeros(g_bytes_new_take(g_malloc0(answer_bytes), answer_bytes));
  shell::GBytesPtr bytes(answer ? g_bytes_ref(zeros.get())
                                : g_bytes_new_static(page, std::char_traits<char>::length(page)));
  const auto stream =
      shell::capped_bytes_stream(bytes.get(), answer ? read_bytes : g_bytes_get_size(bytes.get()));
  shell::GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(
      stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
  webkit_uri_scheme_response_set_content_type(response.get(),
                                              answer ? "application/octet-stream" : "text/html");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void run_until(const bool& done) {
  while (!done) g_main_context_iteration(nullptr, TRUE);
}

// The bytes the page read, or -1 when the read failed.
long read_in_page(std::size_t read_bytes) {
  struct Call {
    bool done = false;
    long length = -1;
  } call;
  GVariant* arguments = g_variant_new_parsed(
      "{'address': <%s>}", (std::string(answer_path) + std::to_string(read_bytes)).c_str());
  webkit_web_view_call_async_javascript_function(
      view, "return (await (await fetch(address)).arrayBuffer()).byteLength;", -1, arguments,
      nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto& call = *static_cast<Call*>(data);
        GError* error = nullptr;
        shell::GObjectPtr<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &error));
        shell::GErrorPtr failed(error);
        if (value && jsc_value_is_number(value.get()))
          call.length = jsc_value_to_int32(value.get());
        call.done = true;
      },
      &call);
  run_until(call.done);
  return call.length;
}

void read_answer(benchmark::State& state) {
  const auto read_bytes = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    if (read_in_page(read_bytes) != static_cast<long>(answer_bytes)) {
      state.SkipWithError("the page did not read the whole answer");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer_bytes));
}

BENCHMARK(read_answer)
    ->Arg(answer_read_bytes - 16)
    ->Arg(answer_read_bytes)
    ->Arg(answer_read_bytes + 1)
    ->Arg(answer_read_bytes + 80)
    ->Arg(8192)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  benchmark::Initialize(&argc, argv);
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "bench", serve, nullptr, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  bool loaded = false;
  g_signal_connect(view, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(data) = true;
                   }),
                   &loaded);
  webkit_web_view_load_uri(view, "bench://localhost/");
  run_until(loaded);
  read_in_page(answer_read_bytes);  // warms the web process's network side
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gtk_widget_destroy(window);
}
