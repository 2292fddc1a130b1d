#pragma once

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tessivar {

// Hand-written for speed: nlohmann's dump(2) gives the same bytes (very large whole floats aside)
// but made a 20 MB save take 2.7 times the raw write, fsync and rename; this stays near 1.

// Receives the text piece by piece; an error stops the writing and is passed on.
using TextSink = std::function<std::expected<void, std::string>(std::string_view)>;

// Writes the value in the stored pretty form: two-space indentation, one member or element per
// line, "{}" and "[]" for empty containers, no final line break. Members come in the object's
// own order (nlohmann::json keeps them in ascending byte order). Texts escape only '"', '\\' and
// the characters below U+0020; whole numbers are written as integers, other numbers in the
// shortest form that reads back as the same double. The pieces are about 256 KiB, or a longer
// run of a text that needs no escapes, handed over from the value itself.
std::expected<void, std::string> write_pretty_json(const nlohmann::json& value,
                                                   const TextSink& sink);

std::string pretty_json(const nlohmann::json& value);

}  // namespace tessivar
