/*
 * Assembles the shell's application context from the compiled-in configuration plus the inputs a
 * test build may replace, parsing the development address, the version and the permission table.
 * The first of these that fails stops the build with a ContextFailure holding the message and the
 * source position.
 */
#include "lib/context.hpp"

#include <source_location>

#include "config/window_icon.hpp"
#include "shell/page_scripts.hpp"
#include "shell/parse.hpp"

namespace tessivar {
namespace {

// The default argument is evaluated at each call, so the location is the line that called failure.
ContextFailure failure(std::string message,
                       std::source_location where = std::source_location::current()) {
  std::string_view file = where.file_name();
  if (const auto source = file.rfind("src/lib/"); source != std::string_view::npos)
    file.remove_prefix(source);
  return {std::move(message), std::string(file) + ":" + std::to_string(where.line()) + ":" +
                                  std::to_string(where.column())};
}

shell::WindowConfig main_window() {
  shell::WindowConfig window;
  window.label = config::window_label;
  window.start_page = config::window_start_page;
  window.title = config::window_title;
  window.inner_size = {config::window_width, config::window_height};
  window.devtools = config::window_devtools;
  return window;
}

}  // namespace

std::expected<shell::AppContext, ContextFailure> inner(shell::EmbeddedAssets assets,
                                                       const ContextInputs& inputs) {
  shell::AppContext context;
  // Uses inputs.version rather than config::version, so a replaced version shows in the identity
  // too.
  context.identity = {std::string(config::product_name), std::string(inputs.version),
                      std::string(config::identifier)};
  context.window = main_window();

  auto dev_url = shell::parse_url(inputs.dev_url);
  if (!dev_url) return std::unexpected(failure("invalid development address: " + dev_url.error()));
  context.build = {std::move(*dev_url), std::string(config::frontend_dist)};
  context.bundle_icons.assign(config::bundle_icons.begin(), config::bundle_icons.end());
  context.security = {};

  context.assets = std::move(assets);
  context.later_asset_types.assign(config::later_asset_types.begin(),
                                   config::later_asset_types.end());

  auto version = shell::parse_semantic_version(inputs.version);
  if (!version) return std::unexpected(failure("invalid version: " + version.error()));
  context.package = {std::string(config::product_name), std::move(*version),
                     config::package_authors, config::package_description, config::package_name};

  // inputs.permissions must point at a table; the default is resolved_permissions.
  auto permissions = shell::load_permission_table(*inputs.permissions);
  if (!permissions)
    return std::unexpected(failure("invalid permission table: " + permissions.error()));
  context.permissions = std::move(*permissions);

  // A square icon of window_icon_size on each side, its pixels from config::window_icon_rgba.
  context.default_window_icon = {config::window_icon_size, config::window_icon_size,
                                 config::window_icon_rgba()};
  context.page_scripts = {shell::page::core_js, shell::page::dialog_js, shell::page::fs_js,
                          shell::page::http_js, shell::page::opener_js};
  return context;
}

}  // namespace tessivar
