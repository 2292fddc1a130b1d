#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shell/command.hpp"

namespace tessivar {

// The three JSON files of the store folder. Gets answer the stored value, or the default when
// the file is absent or cannot be examined (without creating it); saves replace the whole file
// atomically in the pretty form and answer null.

shell::Reply get_tessivar_state();
// Keeps a state file the interface cannot load aside before replacing it.
shell::Reply save_tessivar_state(const nlohmann::json& state);

shell::Reply get_notes();
// `notes` is an object whose values are all texts.
shell::Reply save_notes(const nlohmann::json& notes);

shell::Reply get_saved_celex();
// Stores the texts in ascending byte order without repeats.
shell::Reply save_saved_celex(std::vector<std::string> celexes);

}  // namespace tessivar
