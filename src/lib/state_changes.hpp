#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tessivar {

// Applies the page's changes, in order, to a JSON value. Each change is an array and carries
// what it assumes of the value:
//   ["set", path, value]            the value at path becomes value ([] is the whole value)
//   ["delete", path]                the object member at path, which exists, goes
//   ["text", path, start, end, t, length, hash]
//                                   the UTF-16 units [start, end) of the text at path, which is
//                                   `length` units long and whose units there hash to `hash`
//                                   (stretch_hash), become t
//   ["array", path, items, length]  the array at path, of `length` elements, is rebuilt from
//                                   items, each the index of an element it held (taken over as it
//                                   is) or [value]
//   ["same", path, value]           changes nothing: the value at path equals value
// A path is an array of member names and element indices. A change that does not fit the value
// is refused with a text that says why; the value may then hold some of the changes.
std::expected<void, std::string> apply_state_changes(nlohmann::json& value,
                                                     const nlohmann::json& changes);

// FNV-1a (32 bits) over the UTF-16 units of UTF-8 text, each unit taken as one 16-bit value.
std::uint32_t stretch_hash(std::string_view text);

// Whether the first change sets the whole value, so that the changes build on no earlier value.
bool sets_whole_value(const nlohmann::json& changes);

// The byte offset in UTF-8 text at which `units` UTF-16 units end; nullopt past the end or in
// the middle of a character's surrogate pair.
std::optional<std::size_t> utf8_offset(std::string_view text, std::size_t units);

}  // namespace tessivar
