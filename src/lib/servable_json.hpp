#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tessivar {

// Whether stored JSON text can be handed to the page as it stands: when any JSON reader, the
// page's included, reads from it exactly the value, members in the same order, that read_json
// gives and nlohmann writes. That holds when the text is valid JSON that read_json reads without
// an error, every object's keys come in strictly ascending byte order (nlohmann's own order, so
// no key repeats) and no number is an integer minus zero (which nlohmann reads as 0).
// Answers the value's outline, every array and object inside the top level left empty (enough to
// judge the top level's members that are no containers); nullopt for any other text, which must
// then be read and written again.
std::optional<nlohmann::json> servable_json_outline(std::string_view text);

// Writes the text from `out` on without the blanks between the tokens of valid JSON text and
// without a leading byte order mark (which the page's reader refuses and read_json skips); answers
// how many bytes it wrote, at most the text's size.
std::size_t write_without_json_blanks(std::string_view text, char* out);

}  // namespace tessivar
