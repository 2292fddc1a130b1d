#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tessivar {

// Appends the value in the stored pretty form: two-space indentation, one member or element per
// line, "{}" and "[]" for empty containers, no final line break. Members come in the object's
// own order (nlohmann::json keeps them in ascending byte order). Texts escape only '"', '\\' and
// the characters below U+0020; whole numbers are written as integers, other numbers in the
// shortest form that reads back as the same double.
void append_pretty_json(std::string& out, const nlohmann::json& value);

std::string pretty_json(const nlohmann::json& value);

}  // namespace tessivar
