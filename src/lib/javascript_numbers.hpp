#pragma once

#include <nlohmann/json.hpp>

namespace tessivar {

// Whether the page, holding the value as it parses the JSON text of it, sends text from which the
// store writes the same bytes as from the value itself. The page keeps every number as a double
// and writes it as JavaScript does, which this store reads back as an integer when it is whole
// and below 1e21; so a double that is whole below 1e21 (1.0, 1e5, -0.0), an integer the double
// cannot hold exactly, or a number that is not finite makes the answer false. Texts, keys and
// the other values read and write alike.
bool page_writes_alike(const nlohmann::json& value);

}  // namespace tessivar
