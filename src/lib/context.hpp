#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "config/application.hpp"
#include "lib/permission_table.hpp"
#include "shell/context.hpp"

namespace tessivar {

// Why the context could not be built, and where in the source that was detected.
struct ContextFailure {
  std::string message;
  std::string location;
};

// The values that start-up may replace in the test build, to show how a failure is reported.
struct ContextInputs {
  std::string_view dev_url = config::dev_url;
  std::string_view version = config::version;
  const shell::PermissionData* permissions = &resolved_permissions;
};

// Builds the application context; takes over the embedded assets.
std::expected<shell::AppContext, ContextFailure> inner(shell::EmbeddedAssets assets,
                                                       const ContextInputs& inputs = {});

}  // namespace tessivar
