#include "shell/plugins/plugins.hpp"

namespace shell::plugins {

Plugin fs() { return Plugin{.name = "fs"}; }

}  // namespace shell::plugins
