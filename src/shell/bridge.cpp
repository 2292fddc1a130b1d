#include <jsc/jsc.h>

#include <atomic>
#include <memory>

#include "shell/runtime.hpp"

namespace shell {
namespace {

// The page's pending promise. Replies are sent on the main loop, whatever thread answers.
struct PendingReply {
  PendingReply(JSCContext* context, WebKitScriptMessageReply* message_reply)
      : js(retain(context)), reply(webkit_script_message_reply_ref(message_reply)) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() { webkit_script_message_reply_unref(reply); }

  GObjectPtr<JSCContext> js;
  WebKitScriptMessageReply* reply;  // owned reference
};

struct Delivery {
  std::shared_ptr<PendingReply> pending;
  Reply answer;
};

GObjectPtr<JSCValue> to_js(JSCContext* js, const nlohmann::json& value) {
  // Typed arrays do not survive the reply channel: bytes travel as Base64 text, which the
  // page bindings decode.
  if (value.is_binary()) {
    const auto& bytes = value.get_binary();
    GCharPtr text(g_base64_encode(bytes.data(), bytes.size()));
    return GObjectPtr<JSCValue>(jsc_value_new_string(js, text.get()));
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    GBytesPtr bytes(g_bytes_new(text.data(), text.size()));
    return GObjectPtr<JSCValue>(jsc_value_new_string_from_bytes(js, bytes.get()));
  }
  const std::string json = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return GObjectPtr<JSCValue>(jsc_value_new_from_json(js, json.c_str()));
}

gboolean deliver(gpointer data) {
  std::unique_ptr<Delivery> delivery(static_cast<Delivery*>(data));
  PendingReply& pending = *delivery->pending;
  if (delivery->answer) {
    GObjectPtr<JSCValue> value = to_js(pending.js.get(), *delivery->answer);
    webkit_script_message_reply_return_value(pending.reply, value.get());
  } else {
    webkit_script_message_reply_return_error_message(pending.reply,
                                                     delivery->answer.error().c_str());
  }
  return G_SOURCE_REMOVE;
}

Responder make_responder(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto pending = std::make_shared<PendingReply>(jsc_value_get_context(message), reply);
  auto answered = std::make_shared<std::atomic_flag>();
  return [pending, answered](Reply answer) {
    if (answered->test_and_set()) return;
    g_main_context_invoke(nullptr, deliver, new Delivery{pending, std::move(answer)});
  };
}

std::string property_text(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return {};
  GCharPtr text(jsc_value_to_string(value.get()));
  return text ? std::string(text.get()) : std::string();
}

// Raw bytes arrive as Base64 text in "body"; JSON arguments as text in "args".
CommandArgs read_args(JSCValue* object) {
  GObjectPtr<JSCValue> body(jsc_value_object_get_property(object, "body"));
  if (body && jsc_value_is_string(body.get())) {
    GCharPtr text(jsc_value_to_string(body.get()));
    gsize length = 0;
    GCharPtr bytes(reinterpret_cast<gchar*>(g_base64_decode(text.get(), &length)));
    return RawBody{std::string(bytes.get(), length)};
  }
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, "args"));
  if (value && jsc_value_is_string(value.get())) {
    GBytesPtr bytes(jsc_value_to_string_as_bytes(value.get()));
    gsize length = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &length));
    nlohmann::json parsed = nlohmann::json::parse(data, data + length, nullptr, false);
    if (!parsed.is_discarded()) return parsed;
    return RawBody{std::string(data, length)};
  }
  return RawBody{};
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

void run_application_command(gpointer data, gpointer user_data) {
  std::unique_ptr<CommandCall> call(static_cast<CommandCall*>(data));
  const auto& handler = static_cast<Runtime*>(user_data)->handler;
  try {
    if (!handler || !handler(*call)) call->respond(std::unexpected(not_found_error(call->name)));
  } catch (const std::exception& error) {
    call->respond(std::unexpected(std::string("command failed: ") + error.what()));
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

void dispatch(Runtime& runtime, CommandCall call) {
  const Caller caller{call.window_label, call.webview_label, true};
  if (!is_shell_command(runtime, call.name)) {
    g_thread_pool_push(runtime.workers, new CommandCall(std::move(call)), nullptr);
    return;
  }
  auto scopes = check_command(runtime.context.permissions, call.name, caller);
  if (!scopes) {
    call.respond(std::unexpected(scopes.error()));
    return;
  }
  const auto command = runtime.commands.find(call.name);
  if (command == runtime.commands.end()) {
    call.respond(std::unexpected(call.name + " is not available in this shell"));
    return;
  }
  command->second(PluginRequest{std::move(call), std::move(*scopes)}, runtime.host);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto& runtime = *static_cast<Runtime*>(data);
  Responder respond;
  try {
    respond = make_responder(message, reply);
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
    CommandCall call{property_text(message, "cmd"), read_args(message),
                     read_headers(message),         runtime.context.window.label,
                     runtime.context.window.label,  std::move(respond)};
    dispatch(runtime, std::move(call));
  } catch (const std::exception& error) {
    fail(std::unexpected(error.what()));
  }
  return TRUE;
}

}  // namespace

void connect_bridge(Runtime& runtime, WebKitUserContentManager* manager) {
  // One worker: the application's commands run off the main loop, in the order they were sent,
  // so the last save sent is the last one written.
  runtime.workers = g_thread_pool_new(run_application_command, &runtime, 1, FALSE, nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "shell", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::shell", G_CALLBACK(on_message),
                   &runtime);
}

}  // namespace shell
