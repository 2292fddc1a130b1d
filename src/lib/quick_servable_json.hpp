#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tessivar {

// Bytes past a text's end that the quick check reads; a string with this much capacity left past
// its end is read in place, any other is copied first.
inline constexpr std::size_t quick_json_padding = 64;

// What servable_json_outline answers for the text, found by simdjson where its reading is sure
// to agree and by servable_json_outline otherwise.
std::optional<nlohmann::json> quick_servable_json_outline(const std::string& text);

// simdjson's reading alone: the outline where the text is surely servable, nullopt where only
// servable_json_outline can tell.
std::optional<nlohmann::json> sure_servable_json_outline(const std::string& text);

}  // namespace tessivar
