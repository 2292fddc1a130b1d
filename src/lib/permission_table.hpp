#pragma once

#include "shell/permission_data.hpp"

namespace tessivar {

// The permission table resolved from config/capability.json at build time (generated).
extern const shell::PermissionData resolved_permissions;

}  // namespace tessivar
