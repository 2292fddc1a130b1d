#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace shell {

// Raw bytes sent as the request body in place of JSON arguments.
struct RawBody {
  std::string bytes;
};

// Arguments sent as text that is not JSON, with the reader's description of what it found.
struct InvalidJson {
  std::string description;
};

using CommandArgs = std::variant<nlohmann::json, RawBody, InvalidJson>;

// A JSON text the command wrote itself, handed to the page as it stands: the shell neither reads
// nor checks it, so it must be JSON.
struct JsonText {
  std::string text;
};

// Bytes: a call that asked for bytes gets them as they are, any other call their Base64 text.
struct Bytes {
  std::vector<std::uint8_t> data;
};

// What a command answers: a JSON value (a text value reaches the page as a plain text), a JSON
// text or bytes.
using Answer = std::variant<nlohmann::json, JsonText, Bytes>;

// One answer to the page, or the error text its call is rejected with.
using Reply = std::expected<Answer, std::string>;

// Sends the one answer of a call: only the first call of it, or of any copy of it, answers. Safe
// to call from any thread; the reply is delivered on the main loop.
using Responder = std::function<void(Reply)>;

struct CommandCall {
  std::string name;
  CommandArgs args;
  std::map<std::string, std::string> headers;
  std::string window_label;
  std::string webview_label;
  Responder respond;
};

// The application's one command handler: answers through call.respond and returns true, or
// returns false for a name it does not know (the shell then answers with its not-found error).
// Runs on a worker thread, never on the main loop.
using CommandHandler = std::function<bool(CommandCall&)>;

std::string not_found_error(const std::string& command);

// The call's JSON object of arguments; an empty object for raw bytes, text that is not JSON or a
// value of another kind.
const nlohmann::json& json_args(const CommandArgs& args);

// A text member of the arguments, or nullopt when it is missing or not text.
std::optional<std::string> text_arg(const nlohmann::json& args, const char* name);

}  // namespace shell
