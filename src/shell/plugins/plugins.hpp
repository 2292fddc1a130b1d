#pragma once

#include "shell/plugin.hpp"

// The shell's four plugins.
namespace shell::plugins {

struct OpenerOptions {
  bool open_links_on_click = false;  // adds the page script that routes external link clicks
};

Plugin opener(OpenerOptions options);
Plugin dialog();
Plugin fs();
Plugin http();

}  // namespace shell::plugins
