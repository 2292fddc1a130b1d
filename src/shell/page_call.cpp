/*
 * Finishes an asynchronous JavaScript call in a web view, reporting whether it was cancelled and
 * giving its value, which is dropped on any error.
 */
#include "shell/runtime.hpp"

namespace shell {

PageAnswer finish_page_call(GObject* view, GAsyncResult* result) {
  GError* error = nullptr;
  GObjectPtr<JSCValue> value(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error));
  GErrorPtr owned(error);
  if (error) value.reset();
  return {g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) != FALSE, std::move(value)};
}

}  // namespace shell
