#include "lib/command_bridge.hpp"

namespace tessivar {

std::optional<shell::Reply> dispatch_command(std::string_view, const shell::CommandArgs&) {
  return std::nullopt;
}

}  // namespace tessivar
