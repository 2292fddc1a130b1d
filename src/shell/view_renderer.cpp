/*
 * Applies the chosen renderer to a view's settings: the CPU choice forbids hardware acceleration,
 * while the GPU choice leaves WebKit's policy untouched.
 */
#include <webkit2/webkit2.h>

#include "shell/renderer.hpp"

namespace shell {

void apply_renderer(WebKitSettings* settings, Renderer renderer) {
  if (!renderer.gpu)
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace shell
