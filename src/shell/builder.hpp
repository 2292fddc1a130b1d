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

// A picture of the window's page, kept by the application from one run to the next: drawn over
// the page from the window's first frame until the page has drawn its own first screen, and taken
// anew as the window closes once the page has finished its work.
struct LaunchPicture {
  std::string png;  // this start's picture; empty: none
  // Keeps the picture taken at the close; runs off the main loop.
  std::function<void(std::string png)> keep;
};

class Builder {
 public:
  Builder& plugin(Plugin plugin);
  Builder& launch_picture(LaunchPicture picture);
  Builder& setup(SetupHook hook);
  Builder& command_handler(CommandHandler handler);

  // Builds the application from the context, runs the hook once and enters the main loop.
  // Returns when the window has closed, or at once with the reason it could not start.
  std::expected<void, std::string> run(AppContext context, RunOptions options = {});

 private:
  std::vector<Plugin> plugins_;
  SetupHook setup_;
  CommandHandler handler_;
  LaunchPicture launch_picture_;
};

}  // namespace shell
