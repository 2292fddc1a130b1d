#include <cairo.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "shell/runtime.hpp"

namespace shell {
namespace {

// A page that never tells that its first screen is drawn is shown as it is after this long.
constexpr guint longest_picture_ms = 15000;
// What the picture's taking and keeping at the close may add to it.
constexpr guint longest_keep_ms = 2000;

struct PictureReader {
  std::string_view png;
  std::size_t at = 0;
};

cairo_status_t read_png(void* closure, unsigned char* data, unsigned int length) {
  auto& reader = *static_cast<PictureReader*>(closure);
  if (reader.png.size() - reader.at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader.png.data() + reader.at, length);
  reader.at += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t write_png(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct PixelSize {
  long width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The size a PNG image's header gives, read before anything is decoded.
PixelSize png_size(std::string_view png) {
  constexpr std::string_view start("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  if (png.size() < 24 || !png.starts_with(start)) return {};
  const auto number = [&](std::size_t at) {
    long value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
      value = value << 8 | static_cast<unsigned char>(png[i]);
    return value;
  };
  return {number(16), number(20)};
}

// The picture's pixels, or none when the bytes are not a PNG image.
SurfacePtr decoded(std::string_view png) {
  PictureReader reader{png};
  SurfacePtr surface(cairo_image_surface_create_from_png_stream(read_png, &reader));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

void remove_picture(Runtime& runtime) {
  LaunchPictureLayer& layer = runtime.picture_layer;
  if (layer.timeout) g_source_remove(std::exchange(layer.timeout, 0u));
  if (layer.area) gtk_widget_destroy(std::exchange(layer.area, nullptr));
  layer.surface.reset();
  layer.png.clear();
}

// Drawn only at the size it was taken at: a window of another size shows the page at once. The
// image is decoded once its size is known to be the view's, so no other size is ever decoded.
gboolean draw_picture(GtkWidget* area, cairo_t* cairo, gpointer data) {
  auto& runtime = *static_cast<Runtime*>(data);
  LaunchPictureLayer& layer = runtime.picture_layer;
  const int scale = gtk_widget_get_scale_factor(area);
  const PixelSize view{gtk_widget_get_allocated_width(area) * scale,
                       gtk_widget_get_allocated_height(area) * scale};
  if (!layer.surface && png_size(layer.png) == view)
    layer.surface = decoded(std::exchange(layer.png, {}));
  cairo_surface_t* surface = layer.surface.get();
  if (!surface || PixelSize{cairo_image_surface_get_width(surface),
                            cairo_image_surface_get_height(surface)} != view) {
    g_idle_add_once(
        +[](gpointer data) { remove_picture(*static_cast<Runtime*>(data)); }, data);
    return FALSE;
  }
  cairo_surface_set_device_scale(surface, scale, scale);
  cairo_set_source_surface(cairo, surface, 0, 0);
  cairo_paint(cairo);
  return TRUE;
}

void on_first_screen_shown(GObject* view, GAsyncResult* result, gpointer data) {
  const PageAnswer answer = finish_page_call(view, result);
  // Cancelled: another page has come, or the run has ended and the runtime is gone.
  if (answer.cancelled) return;
  auto& runtime = *static_cast<Runtime*>(data);
  runtime.picture_layer.page_shown = answer.value && jsc_value_to_boolean(answer.value.get());
  remove_picture(runtime);
}

// Each page of ours is asked when its first screen is drawn; the picture goes then. A new page
// has drawn nothing yet.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto& runtime = *static_cast<Runtime*>(data);
  LaunchPictureLayer& layer = runtime.picture_layer;
  if (event == WEBKIT_LOAD_COMMITTED) {
    layer.page_shown = false;
    g_cancellable_cancel(layer.asked.get());
    layer.asked.reset(g_cancellable_new());
  }
  if (event != WEBKIT_LOAD_FINISHED) return;
  if (!is_local_page(webkit_web_view_get_uri(view))) return remove_picture(runtime);
  webkit_web_view_call_async_javascript_function(
      view,
      "return window.__SHELL_BRIDGE__ ? await window.__SHELL_BRIDGE__.whenFirstScreenShown() "
      ": false;",
      -1, nullptr, nullptr, nullptr, layer.asked.get(), on_first_screen_shown, &runtime);
}

struct Keeping {
  SurfacePtr surface;
  std::function<void(std::string png)> keep;
};

void encode_and_keep(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto& keeping = *static_cast<Keeping*>(data);
  std::string png;
  if (cairo_surface_write_to_png_stream(keeping.surface.get(), write_png, &png) ==
      CAIRO_STATUS_SUCCESS)
    keeping.keep(std::move(png));
  g_task_return_boolean(task, TRUE);
}

void on_snapshot(GObject* view, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  SurfacePtr surface(webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error));
  GErrorPtr owned(error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  auto& runtime = *static_cast<Runtime*>(data);
  if (!surface || !runtime.window) return close_now(runtime);
  // The window goes now; the picture is kept before the run ends.
  gtk_widget_hide(GTK_WIDGET(runtime.window));
  GObjectPtr<GTask> task(g_task_new(
      nullptr, nullptr,
      +[](GObject*, GAsyncResult*, gpointer data) { close_now(*static_cast<Runtime*>(data)); },
      &runtime));
  g_task_set_task_data(
      task.get(), new Keeping{std::move(surface), runtime.launch_picture.keep},
      +[](gpointer data) { delete static_cast<Keeping*>(data); });
  g_task_run_in_thread(task.get(), encode_and_keep);
}

}  // namespace

void SurfaceDestroy::operator()(cairo_surface_t* surface) const {
  if (surface) cairo_surface_destroy(surface);
}

GtkWidget* view_under_launch_picture(Runtime& runtime) {
  g_signal_connect(runtime.view, "load-changed", G_CALLBACK(on_load_changed), &runtime);
  g_signal_connect(
      runtime.view, "web-process-terminated",
      G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
        auto& runtime = *static_cast<Runtime*>(data);
        runtime.picture_layer.page_shown = false;
        remove_picture(runtime);
      }),
      &runtime);
  LaunchPictureLayer& layer = runtime.picture_layer;
  layer.png = std::exchange(runtime.launch_picture.png, {});
  if (png_size(layer.png) == PixelSize{}) return GTK_WIDGET(runtime.view);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(runtime.view));
  layer.area = gtk_drawing_area_new();
  g_signal_connect(layer.area, "draw", G_CALLBACK(draw_picture), &runtime);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), layer.area);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), layer.area, TRUE);
  layer.timeout = g_timeout_add_once(
      longest_picture_ms,
      +[](gpointer data) {
        auto& runtime = *static_cast<Runtime*>(data);
        runtime.picture_layer.timeout = 0;  // this source ends as the callback returns
        remove_picture(runtime);
      },
      &runtime);
  return overlay;
}

void keep_launch_picture_and_close(Runtime& runtime) {
  if (!runtime.launch_picture.keep || !runtime.picture_layer.page_shown) return close_now(runtime);
  close_at_latest_in(runtime, longest_keep_ms);
  webkit_web_view_get_snapshot(runtime.view, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                               WEBKIT_SNAPSHOT_OPTIONS_NONE, runtime.close_hooks.get(), on_snapshot,
                               &runtime);
}

}  // namespace shell
