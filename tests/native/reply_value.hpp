#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "shell/command.hpp"

// A command's answer as one JSON value, as the tests compare it: a JSON text read, bytes as a
// binary value.
using ReplyValue = std::expected<nlohmann::json, std::string>;

inline ReplyValue value_of(shell::Reply reply) {
  if (!reply) return std::unexpected(std::move(reply.error()));
  if (const auto* text = std::get_if<shell::JsonText>(&*reply))
    return nlohmann::json::parse(text->text);
  if (auto* bytes = std::get_if<shell::Bytes>(&*reply))
    return nlohmann::json::binary(std::move(bytes->data));
  return std::get<nlohmann::json>(std::move(*reply));
}
