/*
 * Hands addresses and files to the desktop through two asynchronous GIO calls: launching the
 * default handler, and the file manager's ShowItems method over the session bus. Each call carries
 * its Opened callback on the heap until GLib calls back. outcome turns each finish call's flag and
 * GError into the value that callback receives. is_external_scheme decides which addresses are
 * handed over this way.
 */
#include "shell/external_open.hpp"

#include <gio/gio.h>

#include <memory>

#include "shell/gobject.hpp"

namespace shell {
namespace {

// Owns the error in every case so it is freed; a failure with no error message gets the fallback
// text.
std::expected<void, std::string> outcome(bool done, GError* raw, const char* fallback) {
  GErrorPtr error(raw);
  if (done) return {};
  return std::unexpected(error ? std::string(error->message) : fallback);
}

}  // namespace

void open_with_default_handler(const std::string& uri, Opened done) {
  g_app_info_launch_default_for_uri_async(
      uri.c_str(), nullptr, nullptr,
      +[](GObject*, GAsyncResult* result, gpointer data) {
        // Frees the callback allocated when the launch started, once it has run.
        std::unique_ptr<Opened> done(static_cast<Opened*>(data));
        GError* error = nullptr;
        const bool launched = g_app_info_launch_default_for_uri_finish(result, &error);
        (*done)(outcome(launched, error, "could not open the address"));
      },
      new Opened(std::move(done)));
}

void reveal_in_file_manager(const std::string& file_uri, Opened done) {
  GError* raw = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  // Without a session bus the callback is answered at once, inside this call, not on a later loop
  // turn.
  if (!bus) return done(outcome(false, raw, "no session bus"));
  const char* uris[] = {file_uri.c_str(), nullptr};
  g_dbus_connection_call(
      bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      +[](GObject* connection, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Opened> done(static_cast<Opened*>(data));
        GError* error = nullptr;
        GVariant* reply =
            g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, &error);
        // Only success matters, so the reply's value is dropped unread.
        if (reply) g_variant_unref(reply);
        (*done)(outcome(reply != nullptr, error, "the file manager did not answer"));
      },
      new Opened(std::move(done)));
}

bool is_external_scheme(const std::string& uri) {
  GCharPtr scheme(g_uri_parse_scheme(uri.c_str()));
  if (!scheme) return false;
  const std::string name(scheme.get());
  return name == "http" || name == "https" || name == "mailto" || name == "tel";
}

}  // namespace shell
