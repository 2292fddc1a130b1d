#include <memory>

#include "shell/http_client.hpp"
#include "shell/plugins/plugins.hpp"

namespace shell::plugins {

Plugin http() {
  auto client = std::make_shared<HttpClient>();
  const auto args = [](const PluginRequest& request) { return json_args(request.call.args); };
  return Plugin{.name = "http",
                .commands =
                    {
                        {"fetch",
                         [client, args](PluginRequest request, PluginHost&) {
                           request.call.respond(client->prepare(args(request), request.scopes));
                         }},
                        {"fetch_send",
                         [client, args](PluginRequest request, PluginHost&) {
                           client->send(args(request), std::move(request.call.respond));
                         }},
                        {"fetch_read_body",
                         [client, args](PluginRequest request, PluginHost&) {
                           client->read_body(args(request), std::move(request.call.respond));
                         }},
                        {"fetch_cancel",
                         [client, args](PluginRequest request, PluginHost&) {
                           request.call.respond(client->cancel(args(request)));
                         }},
                        {"fetch_cancel_body",
                         [client, args](PluginRequest request, PluginHost&) {
                           request.call.respond(client->cancel(args(request)));
                         }},
                    },
                .page_gone = [client] { client->release_all(); }};
}

}  // namespace shell::plugins
