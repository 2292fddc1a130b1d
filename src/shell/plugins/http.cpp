#include "shell/plugins/plugins.hpp"

namespace shell::plugins {

Plugin http() { return Plugin{.name = "http"}; }

}  // namespace shell::plugins
