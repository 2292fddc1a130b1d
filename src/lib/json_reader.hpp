#pragma once

#include <cstddef>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tessivar {

enum class JsonShape { any, object_of_texts, array_of_texts };

// The deepest nesting of arrays and objects the store reads or writes. The page rebuilds and
// re-serialises what it loads recursively, so anything much deeper cannot travel to it and back.
inline constexpr std::size_t max_json_depth = 1000;

// Parses standard JSON text, all of it, that must have the given shape and nests no deeper than
// max_json_depth. Errors are plain English texts ending in " at line L, column C"; when a key
// appears twice the last one is kept.
std::expected<nlohmann::json, std::string> read_json(std::string_view text, JsonShape shape);

// Whether the value nests arrays and objects deeper than max_json_depth; checked without
// recursion.
bool nests_too_deep(const nlohmann::json& value);

// The error text for a value nested too deep, without a position.
std::string too_deep_description();

// "null", "a boolean", "a number", "a text", "an array" or "an object".
std::string_view json_kind_name(const nlohmann::json& value);

}  // namespace tessivar
