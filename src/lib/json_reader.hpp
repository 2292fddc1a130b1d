#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tessivar {

enum class JsonShape { any, object_of_texts, array_of_texts };

// Parses standard JSON text that must have the given shape. Errors are plain English texts
// ending in " at line L, column C"; when a key appears twice the last one is kept.
std::expected<nlohmann::json, std::string> read_json(std::string_view text, JsonShape shape);

// "null", "a boolean", "a number", "a text", "an array" or "an object".
std::string_view json_kind_name(const nlohmann::json& value);

}  // namespace tessivar
