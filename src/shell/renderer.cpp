/*
 * Decides how pages are drawn: a render node in the device folder means GPU drawing, otherwise the
 * CPU, with WebKit's DMA-BUF renderer switched off unless the environment already sets it.
 */
#include "shell/renderer.hpp"

#include <cstdlib>

namespace shell {

bool has_render_node(const std::filesystem::path& device_dir) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(device_dir, error), end; !error && entry != end;
       entry.increment(error))
    if (entry->path().filename().string().starts_with("renderD")) return true;
  return false;
}

Renderer choose_renderer(bool render_node) {
  if (render_node) return {.gpu = true};
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", /*overwrite=*/0);
  return {.gpu = false};
}

}  // namespace shell
