#pragma once

#include <expected>
#include <string>

#include "shell/permissions.hpp"

namespace tessivar {

// The permission table resolved from the application's capability.
std::expected<shell::PermissionTable, std::string> build_permission_table();

}  // namespace tessivar
