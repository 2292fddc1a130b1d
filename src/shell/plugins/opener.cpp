#include "shell/external_open.hpp"
#include "shell/gobject.hpp"
#include "shell/page_scripts.hpp"
#include "shell/plugins/plugins.hpp"
#include "shell/scopes.hpp"

namespace shell::plugins {
namespace {

// A request that names a program to open with ("with") is never admitted.
bool names_program(const nlohmann::json& args) {
  // A "with" key that is present but null counts as naming no program.
  return args.contains("with") && !args["with"].is_null();
}

Opened answer(Responder respond) {
  // Success answers the call with null; failure passes the handler's error text through unchanged.
  return [respond = std::move(respond)](std::expected<void, std::string> opened) {
    respond(opened ? Reply(nullptr) : std::unexpected(opened.error()));
  };
}

std::expected<std::string, std::string> admitted_file_uri(const PluginRequest& request,
                                                          const PluginHost& host) {
  const nlohmann::json& args = json_args(request.call.args);
  const auto path = text_arg(args, "path");
  if (!path) return std::unexpected("missing path");
  // The path variables are resolved on each request from the application identifier, so $HOME and
  // $APPLOCALDATA patterns follow the current user's folders.
  const auto admitted =
      check_open_path(request.scopes, path_variables(host.context->identity.identifier), *path,
                      names_program(args));
  if (!admitted) return std::unexpected(admitted.error());
  // The URI is built from the lexically normal path that check_open_path returned, not from the
  // raw argument, so it names exactly what the scope check approved.
  GCharPtr uri(g_filename_to_uri(admitted->c_str(), nullptr, nullptr));
  if (!uri) return std::unexpected("not a file path: " + *path);
  return std::string(uri.get());
}

void open_url(PluginRequest request, PluginHost&) {
  const nlohmann::json& args = json_args(request.call.args);
  const auto url = text_arg(args, "url");
  if (!url) return request.call.respond(std::unexpected("missing url"));
  if (auto admitted = check_open_url(request.scopes, *url, names_program(args)); !admitted)
    return request.call.respond(std::unexpected(admitted.error()));
  open_with_default_handler(*url, answer(std::move(request.call.respond)));
}

void open_path(PluginRequest request, PluginHost& host) {
  const auto uri = admitted_file_uri(request, host);
  if (!uri) return request.call.respond(std::unexpected(uri.error()));
  open_with_default_handler(*uri, answer(std::move(request.call.respond)));
}

void reveal_item(PluginRequest request, PluginHost& host) {
  const auto uri = admitted_file_uri(request, host);
  if (!uri) return request.call.respond(std::unexpected(uri.error()));
  reveal_in_file_manager(*uri, answer(std::move(request.call.respond)));
}

}  // namespace

Plugin opener(OpenerOptions options) {
  Plugin plugin{
      .name = "opener",
      .commands = {{"open_url", open_url}, {"open_path", open_path}, {"reveal_item", reveal_item}}};
  // Without the page script the three commands are still registered and can still be called
  // directly.
  if (options.open_links_on_click) plugin.page_script = page::link_click_js;
  return plugin;
}

}  // namespace shell::plugins
