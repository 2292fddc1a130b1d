#pragma once

#include <gtk/gtk.h>

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/command.hpp"
#include "shell/context.hpp"
#include "shell/plugin.hpp"
#include "shell/renderer.hpp"

namespace shell {

enum class Appearance { light, dark };

// The running application, as the start-up hook sees it.
class App {
 public:
  virtual ~App() = default;
  virtual bool has_window(std::string_view label) const = 0;
  virtual std::expected<void, std::string> set_appearance(std::string_view label,
                                                          Appearance appearance) = 0;
};

using SetupHook = std::function<std::expected<void, std::string>(App&)>;

// What a test build may change about a run; the application uses the defaults.
struct RunOptions {
  bool automation = false;  // driven by WebDriver: no start page, views made for the session
  std::vector<std::string> extra_page_scripts;  // injected after the shell's own
  bool console_to_stdout = false;
  std::filesystem::path gpu_device_dir = shell::gpu_device_dir;  // where to look for a render node
  bool offline = false;  // every network request of the page fails, as on a machine with no network
  // Answers, in place of the user, whether to close although the page could not finish its work
  // (given the page's text; true closes). Empty: a question box asks.
  std::function<bool(const std::string& message)> answer_close;
  // Told the items of each context menu as it is about to show (their action names; a separator
  // is "no-action"), for a test build.
  std::function<void(const std::vector<std::string>& items)> context_menu_shown;
};

class Builder {
 public:
  Builder& plugin(Plugin plugin);
  Builder& setup(SetupHook hook);
  // The colour (CSS) the window and the view show until the page draws, and behind it: the
  // page's own background, so that the first frame is not another colour. Empty: the toolkit's.
  Builder& page_background(std::string colour);
  Builder& command_handler(CommandHandler handler);

  // Builds the application from the context, runs the hook once and enters the main loop.
  // Returns when the window has closed, or at once with the reason it could not start.
  std::expected<void, std::string> run(AppContext context, RunOptions options = {});

 private:
  std::vector<Plugin> plugins_;
  SetupHook setup_;
  CommandHandler handler_;
  std::string page_background_;
};

}  // namespace shell
