#include "shell/page_scripts.hpp"
#include "shell/plugins/plugins.hpp"

namespace shell::plugins {

Plugin opener(OpenerOptions options) {
  Plugin plugin{.name = "opener"};
  if (options.open_links_on_click) plugin.page_script = page::link_click_js;
  return plugin;
}

}  // namespace shell::plugins
