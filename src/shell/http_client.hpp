#pragma once

#include <libsoup/soup.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "shell/command.hpp"
#include "shell/gobject.hpp"
#include "shell/permissions.hpp"

namespace shell {

struct HttpClientOptions {
  GObjectPtr<GTlsDatabase> trusted;  // certificates to accept in place of the system's (tests only)
  GObjectPtr<GProxyResolver> proxy;  // where every request goes in place of a direct connection
  // A request the page leaves untouched this long (never sent, or its body never collected) is
  // cancelled and forgotten.
  std::chrono::milliseconds unread_expiry = std::chrono::seconds(60);
  std::size_t max_body = 64 * 1024 * 1024;
};

// The page's HTTP requests, made natively in steps: prepare (nothing is sent), send (answers the
// status, final address and headers, then reads the whole body into memory at once, so no
// connection waits on the page), read the body, cancel. Every address a request goes to,
// redirects included, must lie in the scopes it was prepared with. Runs on the main loop.
class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // {method, url, headers: [[name, value]...]}: answers the request's id.
  Reply prepare(const nlohmann::json& args, const GrantedScopes& scopes);
  // {rid}: {status, statusText, url, headers: [[name, value]...]}.
  void send(const nlohmann::json& args, Responder respond);
  // {rid, text?}: the whole body, once it has arrived, as bytes or (text: true) as a string; the
  // request is then forgotten.
  void read_body(const nlohmann::json& args, Responder respond);
  // {rid}: stops the request and frees its connection; a step still waiting fails.
  Reply cancel(const nlohmann::json& args);
  // The page that made the requests is gone: cancels and forgets every one.
  void release_all();
  // Requests not yet finished with.
  std::size_t open_requests() const;

  struct Request;
  using Requests = std::map<std::uint64_t, std::shared_ptr<Request>>;

 private:
  HttpClientOptions options_;
  GObjectPtr<SoupSession> session_;
  std::shared_ptr<Requests> requests_ = std::make_shared<Requests>();
  std::uint64_t next_id_ = 1;
};

}  // namespace shell
