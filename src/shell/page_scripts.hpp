#pragma once

#include <string_view>

// The shell's page scripts, compiled in from page/*.js.
namespace shell::page {
extern const std::string_view core_js;
extern const std::string_view dialog_js;
extern const std::string_view fs_js;
extern const std::string_view http_js;
extern const std::string_view opener_js;
extern const std::string_view link_click_js;
extern const std::string_view alert_confirm_js;
}  // namespace shell::page
