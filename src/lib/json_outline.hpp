#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessivar {

// What a JSON text holds at its top level, for deciding whether a stored state is usable.
struct JsonOutline {
  bool is_object = false;
  bool is_empty_object = false;
  // The text of the value of the top-level member "version" (the last one, if repeated).
  std::optional<std::string> version;
};

// Checks in one pass, without building the value, that the text is JSON that read_json accepts
// (a byte-order mark first is allowed; a number too large for a double is not); nullopt when it
// is not.
std::optional<JsonOutline> outline_json(std::string_view text);

// The same for the rest of an open file, read piece by piece; nullopt also when reading fails.
std::optional<JsonOutline> outline_json_file(int fd);

}  // namespace tessivar
