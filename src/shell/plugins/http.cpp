/*
 * Provides the http plugin, whose commands all share one HttpClient built from an optional
 * certificate-authority file and proxy URL. fetch prepares a request against the call's scopes and
 * answers at once. fetch_send and fetch_read_body pass the responder to the client, which answers
 * later. Both cancel commands answer at once with the client's cancel result. When the page is
 * gone, the client releases everything it holds.
 */
#include <cstdio>
#include <memory>

#include "shell/http_client.hpp"
#include "shell/plugins/plugins.hpp"

namespace shell::plugins {

namespace {

GObjectPtr<GTlsDatabase> trusted_authorities(const std::string& ca_file) {
  // An empty path gives no database. A file that cannot be read is reported on stderr and also
  // gives none, and the plugin is still built.
  if (ca_file.empty()) return {};
  GError* raw = nullptr;
  GObjectPtr<GTlsDatabase> database(g_tls_file_database_new(ca_file.c_str(), &raw));
  GErrorPtr error(raw);
  if (!database)
    std::fprintf(stderr, "cannot read the certificate authorities %s: %s\n", ca_file.c_str(),
                 error ? error->message : "unknown error");
  return database;
}

GObjectPtr<GProxyResolver> proxy_for_all(const std::string& proxy_url) {
  // An empty URL gives no resolver. Otherwise every request goes through the one proxy, with no
  // list of hosts that bypass it.
  if (proxy_url.empty()) return {};
  return GObjectPtr<GProxyResolver>(g_simple_proxy_resolver_new(proxy_url.c_str(), nullptr));
}

}  // namespace

Plugin http(const HttpOptions& options) {
  // Shared ownership lets every command and page_gone hold the same client, which lives as long as
  // any of them.
  auto client = std::make_shared<HttpClient>(HttpClientOptions{
      .trusted = trusted_authorities(options.ca_file), .proxy = proxy_for_all(options.proxy_url)});
  // The lambda returns by value, so each command works on its own copy of the arguments.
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
