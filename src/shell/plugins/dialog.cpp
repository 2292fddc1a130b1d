#include "shell/page_scripts.hpp"
#include "shell/plugins/plugins.hpp"

namespace shell::plugins {

Plugin dialog() { return Plugin{.name = "dialog", .page_script = page::alert_confirm_js}; }

}  // namespace shell::plugins
