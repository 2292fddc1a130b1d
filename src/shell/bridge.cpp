#include <atomic>
#include <memory>

#include "shell/call_pieces.hpp"
#include "shell/runtime.hpp"
#include "shell/wire.hpp"

namespace shell {
namespace {

constexpr const char* refusal = "calls are accepted only from the application's own pages";

// Answers the page's call, on the main loop. A call whose page is gone is answered all the same:
// WebKit drops what its page no longer waits for.
void deliver(Runtime& runtime, std::uint64_t id,
             const std::expected<WireAnswer, std::string>& wire) {
  const auto found = runtime.pending_calls.find(id);
  if (found == runtime.pending_calls.end()) return;
  const PendingCall pending = std::move(found->second);
  runtime.pending_calls.erase(found);
  if (!wire) return finish_with_text(pending.request.get(), SOUP_STATUS_BAD_REQUEST, wire.error());
  finish_with_bytes(pending.request.get(), SOUP_STATUS_OK, wire->body.get(), wire->content_type);
}

// The one answer of a call, from whatever thread: it is encoded there, then delivered on the
// main loop while the loop runs; an answer that comes after the loop has ended is dropped. The
// request and its body stay in the main loop's table until then.
// A call that asks for bytes ("X-Shell-Answer: bytes") gets a binary answer as it is, so that
// the page can take it as it comes without decoding anything on its thread.
Responder make_responder(Runtime& runtime, WebKitURISchemeRequest* request, BodyPieces body,
                         bool bytes) {
  const std::uint64_t id = runtime.next_call++;
  runtime.pending_calls.emplace(id, PendingCall{retain(request), std::move(body)});
  auto answered = std::make_shared<std::atomic_flag>();
  Runtime* target = &runtime;
  const MainPost post = runtime.main_post;
  return [target, post, id, answered, bytes](Reply answer) {
    if (answered->test_and_set()) return;
    auto wire = std::make_shared<std::expected<WireAnswer, std::string>>(
        encode_answer(std::move(answer), bytes));
    post.post([target, id, wire] { deliver(*target, id, *wire); });
  };
}

// Percent-decoded text; empty when it is not.
std::string unescaped(std::string_view text) {
  GCharPtr plain(g_uri_unescape_segment(text.data(), text.data() + text.size(), nullptr));
  return plain ? std::string(plain.get()) : std::string();
}

// The command a call names: the query of its address.
std::string command_name(WebKitURISchemeRequest* request) {
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  const auto query = uri.find('?');
  return query == std::string_view::npos ? std::string() : unescaped(uri.substr(query + 1));
}

std::map<std::string, std::string> call_headers(SoupMessageHeaders* headers) {
  std::map<std::string, std::string> found;
  const char* value = soup_message_headers_get_one(headers, "X-Shell-Headers");
  const nlohmann::json parsed =
      nlohmann::json::parse(unescaped(value ? value : ""), nullptr, false);
  if (!parsed.is_object()) return found;
  for (const auto& [name, text] : parsed.items())
    if (text.is_string()) found[name] = text.get<std::string>();
  return found;
}

// The body of a call, still unread. Its streams are owned by the call's entry in the table of
// pending calls, which outlives every read of them.
struct CallBody {
  std::vector<GInputStream*> streams;
  bool raw = false;
  std::size_t max_bytes = 0;
};

CommandArgs read_args(const CallBody& body) {
  auto text = read_all(body.streams, body.max_bytes);
  if (!text) throw std::runtime_error(text.error());
  return decode_args({std::move(*text), body.raw});
}

// A call on its way to a worker thread, with its body still unread.
struct QueuedCall {
  CommandCall call;
  CallBody body;
  const PluginCommand* command = nullptr;  // a plugin command, or the application's handler
  GrantedScopes scopes;
};

void run_queued(gpointer data, gpointer user_data) {
  std::unique_ptr<QueuedCall> queued(static_cast<QueuedCall*>(data));
  auto& runtime = *static_cast<Runtime*>(user_data);
  CommandCall& call = queued->call;
  const Responder fail = call.respond;
  try {
    call.args = read_args(queued->body);
    if (queued->command) {
      (*queued->command)(PluginRequest{std::move(call), std::move(queued->scopes)}, runtime.host);
    } else if (!runtime.handler || !runtime.handler(call)) {
      call.respond(std::unexpected(not_found_error(call.name)));
    }
  } catch (const std::exception& error) {
    fail(std::unexpected(std::string("command failed: ") + error.what()));
  }
}

bool is_shell_command(const Runtime& runtime, std::string_view name) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view prefix = name.substr(0, dot);
  const auto has_prefix = [&](const auto& table) {
    const auto found = table.lower_bound(prefix);
    return found != table.end() && std::string_view(found->first).starts_with(prefix) &&
           found->first.size() > prefix.size() && found->first[prefix.size()] == '.';
  };
  return has_prefix(runtime.commands) || has_prefix(runtime.context.permissions.allowed) ||
         has_prefix(runtime.context.permissions.denied);
}

void dispatch(Runtime& runtime, CommandCall call, CallBody body) {
  if (!is_shell_command(runtime, call.name)) {
    g_thread_pool_push(runtime.workers, new QueuedCall{std::move(call), std::move(body)}, nullptr);
    return;
  }
  const Caller caller{call.window_label, call.webview_label, true};
  auto scopes = check_command(runtime.context.permissions, call.name, caller);
  if (!scopes) return call.respond(std::unexpected(scopes.error()));
  const auto command = runtime.commands.find(call.name);
  if (command == runtime.commands.end())
    return call.respond(std::unexpected(call.name + " is not available in this shell"));
  if (command->second.off_main_loop) {
    g_thread_pool_push(
        runtime.plugin_workers,
        new QueuedCall{std::move(call), std::move(body), &command->second.run, std::move(*scopes)},
        nullptr);
    return;
  }
  call.args = read_args(body);
  command->second.run(PluginRequest{std::move(call), std::move(*scopes)}, runtime.host);
}

// Only the application's own page in our view knows the token of this run, and only while it
// shows one of our pages; no other origin, method or view gets a call through.
const char* refused_caller(const Runtime& runtime, WebKitURISchemeRequest* request) {
  if (webkit_uri_scheme_request_get_web_view(request) != runtime.view ||
      !is_local_page(webkit_web_view_get_uri(runtime.view)))
    return refusal;
  if (g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "POST") != 0)
    return "calls are accepted only as POST requests";
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* token = soup_message_headers_get_one(headers, "X-Shell-Token");
  const char* origin = soup_message_headers_get_one(headers, "Origin");
  if (!token || token != runtime.token || (origin && !is_local_origin(origin))) return refusal;
  return nullptr;
}

gboolean sweep_pieces(gpointer data) {
  auto& runtime = *static_cast<Runtime*>(data);
  if (runtime.uploads.expire(WaitingPieces::Clock::now())) return G_SOURCE_CONTINUE;
  runtime.uploads_sweep = 0;
  return G_SOURCE_REMOVE;
}

// A piece of a body that comes ahead of its call, read at once: it is small.
void keep_piece(Runtime& runtime, WebKitURISchemeRequest* request, const char* label) {
  const auto piece = parse_piece_label(label);
  if (!piece) return finish_with_text(request, SOUP_STATUS_BAD_REQUEST, piece.error());
  GObjectPtr<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request));
  auto text = read_all({stream.get()}, runtime.uploads.limits().max_piece_bytes);
  if (!text) {
    runtime.uploads.drop(piece->name);
    return finish_with_text(request, SOUP_STATUS_BAD_REQUEST, text.error());
  }
  auto kept = runtime.uploads.add(piece->name, piece->number, bytes_of(std::move(*text)),
                                  WaitingPieces::Clock::now());
  if (!kept) return finish_with_text(request, SOUP_STATUS_BAD_REQUEST, kept.error());
  if (!runtime.uploads_sweep)
    runtime.uploads_sweep = g_timeout_add_seconds(5, sweep_pieces, &runtime);
  finish_with_text(request, SOUP_STATUS_OK, "");
}

// The pieces a call names ("name count"), as streams, with their size.
std::expected<BodyPieces, std::string> take_pieces(Runtime& runtime, const char* label,
                                                   std::size_t& size) {
  const auto named = parse_piece_label(label);
  if (!named) return std::unexpected(named.error());
  auto taken = runtime.uploads.take(named->name, named->number, WaitingPieces::Clock::now());
  if (!taken) return std::unexpected(taken.error());
  BodyPieces pieces;
  for (const auto& bytes : *taken) {
    size += g_bytes_get_size(bytes.get());
    pieces.emplace_back(g_memory_input_stream_new_from_bytes(bytes.get()));
  }
  return pieces;
}

}  // namespace

// A body larger than one request's worth comes ahead of its call in pieces, one request each
// ("X-Shell-Piece: name index"), so no single request holds the main loop for long; the call
// names them ("X-Shell-Pieces: name count") and brings the last part itself.
void serve_call(Runtime& runtime, WebKitURISchemeRequest* request) {
  if (const char* refused = refused_caller(runtime, request)) {
    const bool wrong_method = g_strcmp0(refused, refusal) != 0;
    return finish_with_text(
        request, wrong_method ? SOUP_STATUS_METHOD_NOT_ALLOWED : SOUP_STATUS_FORBIDDEN, refused);
  }
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  if (const char* label = soup_message_headers_get_one(headers, "X-Shell-Piece"))
    return keep_piece(runtime, request, label);
  BodyPieces pieces;
  std::size_t ahead = 0;
  if (const char* label = soup_message_headers_get_one(headers, "X-Shell-Pieces")) {
    auto taken = take_pieces(runtime, label, ahead);
    if (!taken) return finish_with_text(request, SOUP_STATUS_BAD_REQUEST, taken.error());
    pieces = std::move(*taken);
  }
  pieces.emplace_back(webkit_uri_scheme_request_get_http_body(request));
  CallBody body{{},
                soup_message_headers_header_equals(headers, "Content-Type",
                                                   "application/octet-stream") == TRUE,
                runtime.uploads.limits().max_call_bytes - ahead};
  for (const auto& piece : pieces) body.streams.push_back(piece.get());
  const bool bytes = soup_message_headers_header_equals(headers, "X-Shell-Answer", "bytes") == TRUE;
  Responder respond = make_responder(runtime, request, std::move(pieces), bytes);
  // Copies of a responder share its one answer, so a failure below never answers twice.
  const Responder fail = respond;
  try {
    CommandCall call{command_name(request),        {},
                     call_headers(headers),        runtime.context.window.label,
                     runtime.context.window.label, std::move(respond)};
    dispatch(runtime, std::move(call), std::move(body));
  } catch (const std::exception& error) {
    fail(std::unexpected(error.what()));
  }
}

void start_call_workers(Runtime& runtime) {
  // One worker for the application's commands and one for the plugins' file work: each reads its
  // calls' bodies and runs them off the main loop in the order they were sent, so the last save
  // sent is the last one written.
  runtime.workers = g_thread_pool_new(run_queued, &runtime, 1, FALSE, nullptr);
  runtime.plugin_workers = g_thread_pool_new(run_queued, &runtime, 1, FALSE, nullptr);
}

}  // namespace shell
