#pragma once

#include <optional>
#include <string_view>

#include "shell/command.hpp"

namespace tessivar {

// The application's commands: the eight the page and the older files use, and the page's save of
// what changed in its state. Returns nullopt for a name that is not one of them;
// otherwise runs the command to completion and returns its answer. `page` names the page load
// that sent the call, empty for callers of no page.
std::optional<shell::Reply> dispatch_command(std::string_view name, const shell::CommandArgs& args,
                                             std::string_view page = {});

}  // namespace tessivar
