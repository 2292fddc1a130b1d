#pragma once

#include <cstdint>

namespace tessivar {

// Whole milliseconds since 1970-01-01 00:00:00 UTC, or 0 when the clock is set before then.
std::uint64_t wall_clock_milliseconds();

}  // namespace tessivar
