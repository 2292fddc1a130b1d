#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tessivar {

// Bytes past a text's end that the check reads; a string with this much capacity left past its
// end is read in place, any other is copied first.
inline constexpr std::size_t servable_json_padding = 64;

// Whether stored JSON text can be handed to the page as it stands: any JSON reader, the page's
// included, then reads from it exactly the value, members in the same order, that read_json gives
// and nlohmann writes. Answers the value's outline, every array and object inside the top level
// left empty (enough to judge the top level's members that are no containers), where simdjson's
// reading is sure of that; nullopt otherwise, and the text must then be read and written again.
std::optional<nlohmann::json> servable_json_outline(const std::string& text);

// Writes text that servable_json_outline answered from `out` on without the blanks between its
// tokens and without a leading byte order mark (which the page's reader refuses); answers how
// many bytes it wrote, at most the text's size.
std::size_t write_without_json_blanks(std::string_view text, char* out);

}  // namespace tessivar
