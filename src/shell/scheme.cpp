#include <cstring>

#include "shell/runtime.hpp"

namespace shell {

bool is_local_page(const char* uri) {
  return uri && std::strncmp(uri, "app://localhost/", std::strlen("app://localhost/")) == 0;
}

namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& assets = static_cast<Runtime*>(data)->context.assets;
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto served = serve_asset(assets, path ? path : "/");
  if (!served) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, served.error().c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  auto* text = new std::string(std::move(served->bytes));
  GBytesPtr bytes(g_bytes_new_with_free_func(
      text->data(), text->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); },
      text));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(text->size())));
  webkit_uri_scheme_response_set_content_type(response.get(), served->content_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_asset_scheme(Runtime& runtime) {
  webkit_web_context_register_uri_scheme(runtime.web_context.get(), asset_scheme, serve, &runtime,
                                         nullptr);
}

}  // namespace shell
