/*
 * Reads the system clock as unsigned milliseconds since the Unix epoch.
 */
#include "lib/wall_clock.hpp"

#include <chrono>

namespace tessivar {

std::uint64_t wall_clock_milliseconds() {
  const auto since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // A negative count is clamped to 0 instead of wrapping in the unsigned cast.
  return since_epoch.count() > 0 ? static_cast<std::uint64_t>(since_epoch.count()) : 0;
}

}  // namespace tessivar
