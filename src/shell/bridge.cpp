#include <jsc/jsc.h>

#include <atomic>
#include <memory>

#include "shell/runtime.hpp"
#include "shell/wire.hpp"

namespace shell {
namespace {

// Answers the page's promise, on the main loop. A reply whose page is gone is dropped.
void deliver(Runtime& runtime, std::uint64_t id, std::expected<std::string, std::string> wire) {
  const auto found = runtime.pending_replies.find(id);
  if (found == runtime.pending_replies.end()) return;
  const PendingReply pending = std::move(found->second);
  runtime.pending_replies.erase(found);
  if (!wire) {
    webkit_script_message_reply_return_error_message(pending.reply.get(), wire.error().c_str());
    return;
  }
  auto* text = new std::string(std::move(*wire));
  GBytesPtr bytes(g_bytes_new_with_free_func(
      text->data(), text->size(), +[](gpointer data) { delete static_cast<std::string*>(data); },
      text));
  GObjectPtr<JSCValue> value(jsc_value_new_string_from_bytes(pending.js.get(), bytes.get()));
  webkit_script_message_reply_return_value(pending.reply.get(), value.get());
}

// The one answer of a call, from whatever thread: it is encoded there, then delivered on the
// main loop while the loop runs; an answer that comes after the loop has ended is dropped.
Responder make_responder(Runtime& runtime, JSCValue* message, WebKitScriptMessageReply* reply) {
  const std::uint64_t id = runtime.next_reply++;
  runtime.pending_replies.emplace(
      id, PendingReply{retain(jsc_value_get_context(message)),
                       ScriptReplyPtr(webkit_script_message_reply_ref(reply))});
  auto answered = std::make_shared<std::atomic_flag>();
  Runtime* target = &runtime;
  const MainPost post = runtime.main_post;
  return [target, post, id, answered](Reply answer) {
    if (answered->test_and_set()) return;
    auto wire = std::make_shared<std::expected<std::string, std::string>>(encode_answer(answer));
    post.post([target, id, wire] { deliver(*target, id, std::move(*wire)); });
  };
}

std::string property_text(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return {};
  GCharPtr text(jsc_value_to_string(value.get()));
  return text ? std::string(text.get()) : std::string();
}

std::optional<std::string> property_bytes(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return std::nullopt;
  GBytesPtr bytes(jsc_value_to_string_as_bytes(value.get()));
  gsize length = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &length));
  return std::string(data, length);
}

// Raw bytes arrive as Base64 text in "body"; JSON arguments as text in "args". Only copied here:
// they are decoded where the command runs.
WireArgs read_args(JSCValue* object) {
  if (auto body = property_bytes(object, "body")) return {.base64_body = std::move(body)};
  return {.json = property_bytes(object, "args")};
}

std::map<std::string, std::string> read_headers(JSCValue* object) {
  std::map<std::string, std::string> headers;
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, "headers"));
  if (!value || !jsc_value_is_object(value.get())) return headers;
  GCharPtr json(jsc_value_to_json(value.get(), 0));
  if (!json) return headers;
  const nlohmann::json parsed = nlohmann::json::parse(json.get(), nullptr, false);
  if (!parsed.is_object()) return headers;
  for (const auto& [name, text] : parsed.items())
    if (text.is_string()) headers[name] = text.get<std::string>();
  return headers;
}

// A call on its way to a worker thread, with its arguments still in their wire form.
struct QueuedCall {
  CommandCall call;
  WireArgs wire;
  const PluginCommand* command = nullptr;  // a plugin command, or the application's handler
  GrantedScopes scopes;
};

void run_queued(gpointer data, gpointer user_data) {
  std::unique_ptr<QueuedCall> queued(static_cast<QueuedCall*>(data));
  auto& runtime = *static_cast<Runtime*>(user_data);
  CommandCall& call = queued->call;
  const Responder fail = call.respond;
  try {
    call.args = decode_args(queued->wire);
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

void dispatch(Runtime& runtime, CommandCall call, WireArgs wire) {
  if (!is_shell_command(runtime, call.name)) {
    g_thread_pool_push(runtime.workers, new QueuedCall{std::move(call), std::move(wire)}, nullptr);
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
        new QueuedCall{std::move(call), std::move(wire), &command->second.run, std::move(*scopes)},
        nullptr);
    return;
  }
  call.args = decode_args(wire);
  command->second.run(PluginRequest{std::move(call), std::move(*scopes)}, runtime.host);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto& runtime = *static_cast<Runtime*>(data);
  Responder respond;
  try {
    respond = make_responder(runtime, message, reply);
  } catch (const std::exception& error) {
    webkit_script_message_reply_return_error_message(reply, error.what());
    return TRUE;
  }
  // Copies of a responder share its one answer, so a failure below never answers twice.
  const Responder fail = respond;
  try {
    // Only the application's own top-level page knows the token, and only while it is shown.
    if (!jsc_value_is_object(message) || property_text(message, "token") != runtime.token ||
        !is_local_page(webkit_web_view_get_uri(runtime.view))) {
      respond(std::unexpected("calls are accepted only from the application's own pages"));
      return TRUE;
    }
    CommandCall call{property_text(message, "cmd"), {},
                     read_headers(message),         runtime.context.window.label,
                     runtime.context.window.label,  std::move(respond)};
    dispatch(runtime, std::move(call), read_args(message));
  } catch (const std::exception& error) {
    fail(std::unexpected(error.what()));
  }
  return TRUE;
}

}  // namespace

void connect_bridge(Runtime& runtime, WebKitUserContentManager* manager) {
  // One worker for the application's commands and one for the plugins' file work: each runs its
  // calls off the main loop in the order they were sent, so the last save sent is the last one
  // written.
  runtime.workers = g_thread_pool_new(run_queued, &runtime, 1, FALSE, nullptr);
  runtime.plugin_workers = g_thread_pool_new(run_queued, &runtime, 1, FALSE, nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "shell", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::shell", G_CALLBACK(on_message),
                   &runtime);
}

}  // namespace shell
