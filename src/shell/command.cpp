/*
 * Small helpers shared by commands: the shell's not-found error text and read-only views of a
 * call's JSON arguments.
 */
#include "shell/command.hpp"

namespace shell {

std::string not_found_error(const std::string& command) {
  return "command " + command + " not found";
}

const nlohmann::json& json_args(const CommandArgs& args) {
  static const nlohmann::json empty = nlohmann::json::object();
  const auto* json = std::get_if<nlohmann::json>(&args);
  // A static empty object lets the returned reference outlive the call whatever kind of arguments
  // came in.
  return json && json->is_object() ? *json : empty;
}

std::optional<std::string> text_arg(const nlohmann::json& args, const char* name) {
  const auto found = args.find(name);
  if (found == args.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace shell
