#include "shell/http_client.hpp"

#include <string>

#include "shell/scopes.hpp"

namespace shell {
namespace {

constexpr gsize body_chunk_size = 64 * 1024;

// What an asynchronous step needs when it finishes, whatever became of the client.
struct Pending {
  std::uint64_t id;
  std::shared_ptr<HttpClient::Request> request;
  std::weak_ptr<HttpClient::Requests> requests;
  Responder respond;

  void forget() const {
    if (auto table = requests.lock()) table->erase(id);
  }
};

std::expected<std::uint64_t, std::string> request_id(const nlohmann::json& args) {
  if (!args.is_object() || !args.contains("rid") || !args["rid"].is_number_unsigned())
    return std::unexpected("missing request id rid");
  return args["rid"].get<std::uint64_t>();
}

bool is_token(const std::string& text) {
  return !text.empty() && text.find_first_not_of(
                              "!#$%&'*+-.^_`|~0123456789"
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                              "abcdefghijklmnopqrstuvwxyz") == std::string::npos;
}

std::expected<void, std::string> add_headers(SoupMessage* message, const nlohmann::json& headers) {
  if (headers.is_null()) return {};
  if (!headers.is_array()) return std::unexpected("headers must be a list of [name, value] pairs");
  SoupMessageHeaders* target = soup_message_get_request_headers(message);
  for (const nlohmann::json& pair : headers) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
      return std::unexpected("headers must be a list of [name, value] pairs");
    const std::string name = pair[0].get<std::string>(), value = pair[1].get<std::string>();
    if (!is_token(name) || value.find_first_of("\r\n") != std::string::npos)
      return std::unexpected("invalid header " + name);
    soup_message_headers_append(target, name.c_str(), value.c_str());
  }
  return {};
}

std::string address_of(SoupMessage* message) {
  GCharPtr text(g_uri_to_string(soup_message_get_uri(message)));
  return text.get();
}

nlohmann::json response_of(SoupMessage* message) {
  nlohmann::json headers = nlohmann::json::array();
  soup_message_headers_foreach(
      soup_message_get_response_headers(message),
      +[](const char* name, const char* value, gpointer data) {
        static_cast<nlohmann::json*>(data)->push_back({name, value});
      },
      &headers);
  const char* reason = soup_message_get_reason_phrase(message);
  return {{"status", soup_message_get_status(message)},
          {"statusText", reason ? reason : ""},
          {"url", address_of(message)},
          {"headers", std::move(headers)}};
}

std::string failure_text(GError* error, const char* cancelled) {
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return cancelled;
  return error ? error->message : "the request failed";
}

void on_sent(GObject* session, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  GError* raw = nullptr;
  GObjectPtr<GInputStream> body(soup_session_send_finish(SOUP_SESSION(session), result, &raw));
  GErrorPtr error(raw);
  if (!body) {
    pending->forget();
    pending->respond(std::unexpected(failure_text(error.get(), "the request was cancelled")));
    return;
  }
  pending->request->body = std::move(body);
  pending->respond(response_of(pending->request->message.get()));
}

void on_read(GObject* stream, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  GError* raw = nullptr;
  GBytesPtr bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &raw));
  GErrorPtr error(raw);
  if (!bytes) {
    pending->forget();
    pending->respond(std::unexpected(failure_text(error.get(), "reading the body was cancelled")));
    return;
  }
  gsize size = 0;
  const auto* data_start = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes.get(), &size));
  if (size == 0) pending->forget();
  pending->respond(
      nlohmann::json::binary(std::vector<std::uint8_t>(data_start, data_start + size)));
}

}  // namespace

HttpClient::HttpClient(GObjectPtr<GTlsDatabase> trusted, GObjectPtr<GProxyResolver> proxy)
    : session_(soup_session_new()) {
  if (trusted) g_object_set(session_.get(), "tls-database", trusted.get(), nullptr);
  if (proxy) g_object_set(session_.get(), "proxy-resolver", proxy.get(), nullptr);
}

Reply HttpClient::prepare(const nlohmann::json& args, const GrantedScopes& scopes) {
  if (!args.is_object() || !args.contains("url") || !args["url"].is_string())
    return std::unexpected("missing address url");
  const std::string url = args["url"].get<std::string>();
  if (auto admitted = check_http_address(scopes, url); !admitted)
    return std::unexpected(admitted.error());
  if (args.contains("data") && !args["data"].is_null())
    return std::unexpected("request bodies are not available in this shell");
  const std::string method = args.value("method", std::string("GET"));
  if (!is_token(method)) return std::unexpected("invalid method " + method);
  GObjectPtr<SoupMessage> message(soup_message_new(method.c_str(), url.c_str()));
  if (!message) return std::unexpected("invalid address " + url);
  // The address as the client will use it must pass the same test.
  if (auto admitted = check_http_address(scopes, address_of(message.get())); !admitted)
    return std::unexpected(admitted.error());
  if (auto added = add_headers(message.get(), args.value("headers", nlohmann::json())); !added)
    return std::unexpected(added.error());
  const std::uint64_t id = next_id_++;
  requests_->emplace(
      id, std::make_shared<Request>(
              Request{std::move(message), GObjectPtr<GCancellable>(g_cancellable_new()), {}}));
  return id;
}

void HttpClient::send(const nlohmann::json& args, Responder respond) {
  const auto id = request_id(args);
  const auto found = id ? requests_->find(*id) : requests_->end();
  if (found == requests_->end())
    return respond(std::unexpected(id ? "no request " + std::to_string(*id) : id.error()));
  const std::shared_ptr<Request> request = found->second;
  if (request->sent) return respond(std::unexpected("the request has been sent already"));
  request->sent = true;
  soup_session_send_async(session_.get(), request->message.get(), G_PRIORITY_DEFAULT,
                          request->cancellable.get(), on_sent,
                          new Pending{*id, request, requests_, std::move(respond)});
}

void HttpClient::read_body(const nlohmann::json& args, Responder respond) {
  const auto id = request_id(args);
  const auto found = id ? requests_->find(*id) : requests_->end();
  if (found == requests_->end())
    return respond(std::unexpected(id ? "no request " + std::to_string(*id) : id.error()));
  const std::shared_ptr<Request> request = found->second;
  if (!request->body) return respond(std::unexpected("the request has not been sent"));
  g_input_stream_read_bytes_async(request->body.get(), body_chunk_size, G_PRIORITY_DEFAULT,
                                  request->cancellable.get(), on_read,
                                  new Pending{*id, request, requests_, std::move(respond)});
}

Reply HttpClient::cancel(const nlohmann::json& args) {
  const auto id = request_id(args);
  if (!id) return std::unexpected(id.error());
  const auto found = requests_->find(*id);
  if (found == requests_->end()) return std::unexpected("no request " + std::to_string(*id));
  g_cancellable_cancel(found->second->cancellable.get());
  requests_->erase(found);
  return nullptr;
}

}  // namespace shell
