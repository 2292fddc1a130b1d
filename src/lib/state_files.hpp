#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command.hpp"

namespace tessivar {

inline constexpr const char* state_file_name = "tessivar_state.json";

// The three JSON files of the store folder. Gets answer the stored value, or the default when
// the file is absent or cannot be examined (without creating it); saves replace the whole file
// atomically in the pretty form and answer null.

// Also holds the state it answers, as generation 0 of the page's changes, when the page sends
// that state back as the same bytes (see page_writes_alike); a file answered as its own text is
// read into that state only when the first changes build on it, while it is unchanged.
shell::Reply get_tessivar_state();
// Starts get_tessivar_state's work on a thread of its own, so that the page's first call, made
// once the window and the page have loaded, takes the answer read meanwhile. Later calls read the
// file again.
void read_tessivar_state_ahead();

// Waits for the reads of the state still running on threads of their own and drops what they
// read; called before the process ends, whose static objects they use.
void end_state_reads();

// Keeps a state file the interface cannot load aside before replacing it.
shell::Reply save_tessivar_state(const nlohmann::json& state);

// The page's save of what changed since the state the shell holds for it (`base`: the generation
// its last save answered, or 0 for the state answered at load); changes that begin by setting the
// whole value build on nothing and go with base 0 at any time. Answers the new generation. The
// file is written exactly as save_tessivar_state writes the whole state. A failed save forgets
// the held state, so the next save starts from nothing.
shell::Reply save_tessivar_state_changes(std::uint64_t base, const nlohmann::json& changes);

// The answer to changes whose base is no longer held.
inline constexpr std::string_view state_base_gone =
    "the state these changes build on is no longer held";

shell::Reply get_notes();
// `notes` is an object whose values are all texts.
shell::Reply save_notes(const nlohmann::json& notes);

shell::Reply get_saved_celex();
// Stores the texts in ascending byte order without repeats.
shell::Reply save_saved_celex(std::vector<std::string> celexes);

}  // namespace tessivar
