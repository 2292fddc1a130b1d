#include <algorithm>
#include <cstring>

#include "shell/capped_bytes_stream.hpp"
#include "shell/runtime.hpp"
#include "shell/wire.hpp"

namespace shell {
namespace {

constexpr std::string_view local_origin = "app://localhost";

// What is added to the priority WebKit reads an asset's answer at (a larger number goes later).
int priority_shift_of(const AppContext& context, std::string_view content_type) {
  const auto later = [&](const std::string& type) { return content_type.starts_with(type); };
  return std::ranges::any_of(context.later_asset_types, later) ? 1 : 0;
}

void finish(WebKitURISchemeRequest* request, guint status, GBytes* bytes, const char* content_type,
            int priority_shift) {
  // WebKit reads the stream on the main loop in small pieces, so a large answer never holds the
  // loop for long, each small enough to travel inside WebKit's own message to the page.
  const auto stream = capped_bytes_stream(bytes, answer_read_bytes, priority_shift);
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes));
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_content_type(response.get(), content_type);
  // The length as a header too: the page sees it before the body, and WebKit does not add it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_set_content_type(headers, content_type, nullptr);
  soup_message_headers_set_content_length(headers, size);
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  if (status != SOUP_STATUS_OK)
    webkit_uri_scheme_response_set_status(response.get(), status, soup_status_get_phrase(status));
  webkit_uri_scheme_request_finish_with_response(request, response.get());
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
  finish(request, SOUP_STATUS_OK, bytes_of(std::move(served->bytes)).get(),
         served->content_type.c_str(), priority_shift_of(runtime.context, served->content_type));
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

void finish_with_bytes(WebKitURISchemeRequest* request, guint status, GBytes* bytes,
                       const char* content_type) {
  finish(request, status, bytes, content_type, 0);
}

void finish_with_text(WebKitURISchemeRequest* request, guint status, std::string text,
                      const char* content_type) {
  finish_with_bytes(request, status, bytes_of(std::move(text)).get(), content_type);
}

void register_asset_scheme(Runtime& runtime) {
  webkit_web_context_register_uri_scheme(runtime.web_context.get(), asset_scheme, serve, &runtime,
                                         nullptr);
}

}  // namespace shell
