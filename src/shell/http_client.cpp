/*
 * Runs HTTP requests for the page in steps it drives: prepare checks a message and stores it under
 * a new id, send answers with status and headers, read_body hands over the body, cancel drops it.
 * Requests live as shared pointers in a table the client owns. Callbacks hold copies of those
 * pointers; timers hold only an id and a weak table, so a request that was cancelled or expired is
 * simply not found. The body is read in pieces, up to a limit, before anyone asks for it.
 */
#include "shell/http_client.hpp"

#include <optional>
#include <string>

#include "shell/scopes.hpp"

namespace shell {

constexpr gsize body_chunk_size = 64 * 1024;

// One request's state from prepare to the end of its body; pending callbacks may keep it alive
// after the table has dropped it.
struct HttpClient::Request {
  std::uint64_t id = 0;
  std::weak_ptr<Requests> table;
  GObjectPtr<SoupMessage> message;
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  GrantedScopes scopes;
  std::chrono::milliseconds expiry_after{};
  std::size_t max_body = 0;

  bool sent = false;
  std::string refusal;  // why a redirect was stopped
  GObjectPtr<GInputStream> stream;
  std::string body;
  bool finished = false;
  std::optional<std::string> failure;
  Responder waiting;     // a read of the body, until the body has ended
  bool as_text = false;  // the waiting read takes the body as text, not bytes
  guint expiry = 0;

  Request() = default;
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  // Releasing the last holder cancels any work in flight and disconnects on_restarted, whose data
  // is this object's raw address.
  ~Request() {
    stop_expiry();
    g_cancellable_cancel(cancellable.get());
    if (message) g_signal_handlers_disconnect_by_data(message.get(), this);
  }

  void stop_expiry() {
    if (expiry) g_source_remove(std::exchange(expiry, 0u));
  }

  // The weak table lets a request outlive its client without touching a freed table.
  void forget() const {
    if (auto requests = table.lock()) requests->erase(id);
  }
};

namespace {

using Request = HttpClient::Request;

constexpr const char* cancelled_text = "the request was cancelled";

std::expected<std::uint64_t, std::string> request_id(const nlohmann::json& args) {
  // Only an unsigned JSON integer is accepted as an id; negative or fractional ones are refused.
  if (!args.is_object() || !args.contains("rid") || !args["rid"].is_number_unsigned())
    return std::unexpected("missing request id rid");
  return args["rid"].get<std::uint64_t>();
}

bool is_token(const std::string& text) {
  // An HTTP token: at least one of these characters and nothing else, as header names and methods
  // require.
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
    // A CR or LF in a value would start another header line, so such values are refused.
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
        // Each header becomes a [name, value] pair; a repeated name stays as separate pairs.
        static_cast<nlohmann::json*>(data)->push_back({name, value});
      },
      &headers);
  const char* reason = soup_message_get_reason_phrase(message);
  return {{"status", soup_message_get_status(message)},
          {"statusText", reason ? reason : ""},
          {"url", address_of(message)},
          {"headers", std::move(headers)}};
}

std::string failure_text(const Request& request, GError* error) {
  // A refused redirect also cancels the request, so its reason is checked before the cancellation
  // it caused.
  if (!request.refusal.empty()) return request.refusal;
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return cancelled_text;
  return error ? error->message : "the request failed";
}

// A redirect is followed only to an address inside the request's scopes; any other stops the
// request before it is sent there.
void on_restarted(SoupMessage* message, gpointer data) {
  auto& request = *static_cast<Request*>(data);
  // On a restart the message already holds the redirect target, which must pass the same scopes as
  // the first address.
  if (auto admitted = check_http_address(request.scopes, address_of(message)); !admitted) {
    request.refusal = admitted.error();
    g_cancellable_cancel(request.cancellable.get());
  }
}

struct ExpiryTarget {
  std::uint64_t id;
  std::weak_ptr<HttpClient::Requests> table;
};

void arm_expiry(Request& request) {
  // Rearming replaces any earlier timer, so only one expiry is pending per request.
  request.stop_expiry();
  request.expiry = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(request.expiry_after.count()),
      +[](gpointer data) {
        const auto& target = *static_cast<ExpiryTarget*>(data);
        auto requests = target.table.lock();
        if (!requests) return G_SOURCE_REMOVE;
        if (const auto found = requests->find(target.id); found != requests->end()) {
          found->second->expiry = 0;  // this source ends as the callback returns
          g_cancellable_cancel(found->second->cancellable.get());
          // Erasing drops the table's pointer; the request is freed once any pending callback lets
          // go.
          requests->erase(found);
        }
        return G_SOURCE_REMOVE;
      },
      new ExpiryTarget{request.id, request.table},
      +[](gpointer data) { delete static_cast<ExpiryTarget*>(data); });
}

// Answers a waiting read with the body or its failure, and forgets the request.
void answer_body(Request& request) {
  // The responder is taken and the entry forgotten before answering, so a responder that calls
  // back in finds neither a waiting read nor the id.
  Responder respond = std::exchange(request.waiting, {});
  request.forget();
  if (request.failure)
    respond(std::unexpected(*request.failure));
  else if (request.as_text)
    respond(nlohmann::json(std::move(request.body)));
  else
    respond(Bytes{std::vector<std::uint8_t>(request.body.begin(), request.body.end())});
}

// The body has ended or failed: the stream is closed, which frees its connection.
void finish_body(const std::shared_ptr<Request>& request, std::optional<std::string> failure) {
  request->finished = true;
  request->failure = std::move(failure);
  // A failed body is discarded, so only the error is answered.
  if (request->failure) request->body.clear();
  if (request->stream)
    g_input_stream_close_async(request->stream.get(), G_PRIORITY_DEFAULT, nullptr, nullptr,
                               nullptr);
  // With no read waiting yet, the outcome is kept until read_body asks for it.
  if (request->waiting) answer_body(*request);
}

void read_next(std::shared_ptr<Request> request);

void on_read(GObject* stream, GAsyncResult* result, gpointer data) {
  // Each read carries its own heap copy of the shared pointer, which keeps the request alive until
  // this callback frees it.
  std::unique_ptr<std::shared_ptr<Request>> owned(static_cast<std::shared_ptr<Request>*>(data));
  const std::shared_ptr<Request> request = *owned;
  GError* raw = nullptr;
  GBytesPtr bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &raw));
  GErrorPtr error(raw);
  if (!bytes) return finish_body(request, failure_text(*request, error.get()));
  gsize size = 0;
  const auto* piece = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  // An empty piece means the body has ended.
  if (size == 0) return finish_body(request, std::nullopt);
  // With max_body 100000 and 98304 bytes held, a 65536-byte piece would make 163840, so the
  // request is cancelled and fails with the size text.
  if (request->body.size() + size > request->max_body) {
    g_cancellable_cancel(request->cancellable.get());
    return finish_body(request, "the response body is larger than " +
                                    std::to_string(request->max_body) + " bytes");
  }
  request->body.append(piece, size);
  read_next(request);
}

void read_next(std::shared_ptr<Request> request) {
  GInputStream* stream = request->stream.get();
  GCancellable* cancellable = request->cancellable.get();
  // Each read asks for at most body_chunk_size bytes.
  g_input_stream_read_bytes_async(stream, body_chunk_size, G_PRIORITY_DEFAULT, cancellable, on_read,
                                  new std::shared_ptr<Request>(std::move(request)));
}

struct Sending {
  std::shared_ptr<Request> request;
  Responder respond;
};

void on_sent(GObject* session, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Sending> sending(static_cast<Sending*>(data));
  const std::shared_ptr<Request>& request = sending->request;
  GError* raw = nullptr;
  GObjectPtr<GInputStream> body(soup_session_send_finish(SOUP_SESSION(session), result, &raw));
  GErrorPtr error(raw);
  if (!body) {
    request->forget();
    return sending->respond(std::unexpected(failure_text(*request, error.get())));
  }
  request->stream = std::move(body);
  // The timer restarts once the head arrives: a body not asked for within unread_expiry is dropped
  // with its request.
  arm_expiry(*request);
  // The head is answered first, and reading starts at once so the body gathers while the page
  // decides to ask for it.
  sending->respond(response_of(request->message.get()));
  read_next(request);
}

std::shared_ptr<Request> find(HttpClient::Requests& requests, std::uint64_t id) {
  const auto found = requests.find(id);
  return found == requests.end() ? nullptr : found->second;
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), session_(soup_session_new()) {
  if (options_.trusted)
    g_object_set(session_.get(), "tls-database", options_.trusted.get(), nullptr);
  if (options_.proxy) g_object_set(session_.get(), "proxy-resolver", options_.proxy.get(), nullptr);
}

HttpClient::~HttpClient() { release_all(); }

// Checks everything the page supplies before storing anything: the address, no body, a token
// method, well-formed headers. Only then is an id given out and expiry started, so a request
// prepared but never sent is dropped after unread_expiry.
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
  // A message that cannot be made from the address comes back null and is refused.
  GObjectPtr<SoupMessage> message(soup_message_new(method.c_str(), url.c_str()));
  if (!message) return std::unexpected("invalid address " + url);
  // The address as the client will use it must pass the same test.
  if (auto admitted = check_http_address(scopes, address_of(message.get())); !admitted)
    return std::unexpected(admitted.error());
  if (auto added = add_headers(message.get(), args.value("headers", nlohmann::json())); !added)
    return std::unexpected(added.error());

  auto request = std::make_shared<Request>();
  request->id = next_id_++;
  request->table = requests_;
  request->message = std::move(message);
  request->scopes = scopes;
  request->expiry_after = options_.unread_expiry;
  request->max_body = options_.max_body;
  // The handler gets the raw pointer; the destructor disconnects it before the request is freed.
  g_signal_connect(request->message.get(), "restarted", G_CALLBACK(on_restarted), request.get());
  arm_expiry(*request);
  requests_->emplace(request->id, request);
  return request->id;
}

void HttpClient::send(const nlohmann::json& args, Responder respond) {
  const auto id = request_id(args);
  if (!id) return respond(std::unexpected(id.error()));
  const std::shared_ptr<Request> request = find(*requests_, *id);
  if (!request) return respond(std::unexpected("no request " + std::to_string(*id)));
  // A request is sent at most once; its expiry stops during the send and restarts in on_sent.
  if (request->sent) return respond(std::unexpected("the request has been sent already"));
  request->sent = true;
  request->stop_expiry();
  soup_session_send_async(session_.get(), request->message.get(), G_PRIORITY_DEFAULT,
                          request->cancellable.get(), on_sent,
                          new Sending{request, std::move(respond)});
}

void HttpClient::read_body(const nlohmann::json& args, Responder respond) {
  const auto id = request_id(args);
  if (!id) return respond(std::unexpected(id.error()));
  const std::shared_ptr<Request> request = find(*requests_, *id);
  if (!request) return respond(std::unexpected("no request " + std::to_string(*id)));
  // The body can be asked for only after send has answered, and by one read at a time.
  if (!request->stream) return respond(std::unexpected("the request has not been answered"));
  if (request->waiting) return respond(std::unexpected("the body is being read already"));
  const auto as_text = args.find("text");
  if (as_text != args.end() && !as_text->is_boolean())
    return respond(std::unexpected("text must be true or false"));
  request->as_text = as_text != args.end() && as_text->get<bool>();
  request->stop_expiry();
  request->waiting = std::move(respond);
  // A body that has already ended or failed is answered at once; otherwise finish_body answers it
  // later.
  if (request->finished) answer_body(*request);
}

Reply HttpClient::cancel(const nlohmann::json& args) {
  const auto id = request_id(args);
  if (!id) return std::unexpected(id.error());
  const std::shared_ptr<Request> request = find(*requests_, *id);
  if (!request) return std::unexpected("no request " + std::to_string(*id));
  // Erasing first makes later calls with this id fail as unknown, while the local pointer keeps
  // the request alive to answer a waiting read.
  requests_->erase(*id);
  request->stop_expiry();
  g_cancellable_cancel(request->cancellable.get());
  // A finished body already answered its read, so only an unfinished waiting read gets the
  // cancelled text here.
  if (request->waiting && !request->finished) {
    request->failure = cancelled_text;
    answer_body(*request);
  }
  // A successful cancel answers with JSON null.
  return nullptr;
}

void HttpClient::release_all() {
  while (!requests_->empty()) (void)cancel({{"rid", requests_->begin()->first}});
}

std::size_t HttpClient::open_requests() const { return requests_->size(); }

}  // namespace shell
