/*
 * Builds a web context whose memory-pressure limit is the machine's physical memory, read from
 * sysconf as a page count times the page size.
 */
#include "shell/memory_pressure.hpp"

#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace shell {
namespace {

// The machine's memory in MiB; 0 when unknown, which leaves WebKit its default.
guint physical_memory_mib() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  // Multiplied in 64 bits: 4,194,304 pages of 4096 bytes give 17,179,869,184 bytes, which is 16384
  // MiB.
  const std::uint64_t mib = static_cast<std::uint64_t>(pages) * page_size / (1024 * 1024);
  // Clamped to the range of guint, the type the setter takes.
  return static_cast<guint>(std::min<std::uint64_t>(mib, std::numeric_limits<guint>::max()));
}

}  // namespace

WebKitWebContext* new_web_context() {
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, physical_memory_mib());
  auto* context = WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", settings, nullptr));
  webkit_memory_pressure_settings_free(settings);
  return context;
}

}  // namespace shell
