#pragma once

#include <libsoup/soup.h>

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "shell/command.hpp"
#include "shell/gobject.hpp"
#include "shell/permissions.hpp"

namespace shell {

// The page's HTTP requests, made natively in steps: prepare (nothing is sent), send (status,
// final address and headers), read the body chunk by chunk, cancel. Runs on the main loop.
class HttpClient {
 public:
  // trusted: the certificates to accept in place of the system's; proxy: where every request
  // goes in place of a direct connection (only a test build passes either).
  explicit HttpClient(GObjectPtr<GTlsDatabase> trusted = {}, GObjectPtr<GProxyResolver> proxy = {});

  // {method, url, headers: [[name, value]...]}: the address must lie in the scopes. Answers the
  // request's id.
  Reply prepare(const nlohmann::json& args, const GrantedScopes& scopes);
  // {rid}: {status, statusText, url, headers: [[name, value]...]}.
  void send(const nlohmann::json& args, Responder respond);
  // {rid}: the next chunk of the body as bytes; an empty chunk once the body has ended.
  void read_body(const nlohmann::json& args, Responder respond);
  // {rid}: stops the request, or the reading of its body; an unfinished step fails.
  Reply cancel(const nlohmann::json& args);

  struct Request {
    GObjectPtr<SoupMessage> message;
    GObjectPtr<GCancellable> cancellable;
    GObjectPtr<GInputStream> body;
    bool sent = false;
  };
  using Requests = std::map<std::uint64_t, std::shared_ptr<Request>>;

 private:
  GObjectPtr<SoupSession> session_;
  std::shared_ptr<Requests> requests_ = std::make_shared<Requests>();
  std::uint64_t next_id_ = 1;
};

}  // namespace shell
