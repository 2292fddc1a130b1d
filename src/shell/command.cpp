#include "shell/command.hpp"

namespace shell {

std::string not_found_error(const std::string& command) {
  return "command " + command + " not found";
}

}  // namespace shell
