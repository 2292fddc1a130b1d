#include <cstring>

#include "shell/answer_stream.hpp"
#include "shell/runtime.hpp"

namespace shell {
namespace {

constexpr std::string_view local_origin = "app://localhost";

// Handing its pages back to the system costs a large text milliseconds, so a large text is
// released on a thread of its own rather than on the main loop, where WebKit lets go of it.
void release_text(gpointer data) {
  auto* text = static_cast<std::string*>(data);
  if (text->size() < (1u << 20)) {
    delete text;
    return;
  }
  static GThreadPool* const releaser =
      g_thread_pool_new([](gpointer owned, gpointer) { delete static_cast<std::string*>(owned); },
                        nullptr, 1, FALSE, nullptr);
  g_thread_pool_push(releaser, text, nullptr);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  auto& runtime = *static_cast<Runtime*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (path && path == call_path) return serve_call(runtime, request);
  auto served = serve_asset(runtime.context.assets, path ? path : "/");
  if (!served) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, served.error().c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  finish_with_text(request, SOUP_STATUS_OK, std::move(served->bytes), served->content_type.c_str());
}

}  // namespace

bool is_local_page(const char* uri) {
  return uri && std::string_view(uri).starts_with(std::string(local_origin) + "/");
}

bool is_local_origin(std::string_view origin) { return origin == local_origin; }

bool is_call_address(const char* uri) {
  if (!is_local_page(uri)) return false;
  const std::string_view rest = std::string_view(uri).substr(local_origin.size());
  return rest.starts_with(call_path) &&
         (rest.size() == call_path.size() || rest[call_path.size()] == '?' ||
          rest[call_path.size()] == '#');
}

void finish_with_text(WebKitURISchemeRequest* request, guint status, std::string text,
                      const char* content_type) {
  auto* owned = new std::string(std::move(text));
  GBytesPtr bytes(g_bytes_new_with_free_func(owned->data(), owned->size(), release_text, owned));
  // WebKit reads the stream on the main loop in small pieces, so a large text never holds the
  // loop for long; pieces small enough to travel inside one message reach the page many times
  // faster than its own 8 KiB reads, each of which would need a shared-memory file.
  const auto stream = capped_bytes_stream(bytes.get(), answer_read_bytes);
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(
      stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
  webkit_uri_scheme_response_set_content_type(response.get(), content_type);
  if (status != SOUP_STATUS_OK)
    webkit_uri_scheme_response_set_status(response.get(), status, soup_status_get_phrase(status));
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void register_asset_scheme(Runtime& runtime) {
  webkit_web_context_register_uri_scheme(runtime.web_context.get(), asset_scheme, serve, &runtime,
                                         nullptr);
}

}  // namespace shell
