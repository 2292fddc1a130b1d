#pragma once

#include <filesystem>

typedef struct _WebKitSettings WebKitSettings;

namespace shell {

// Where the kernel lists the GPU's device nodes.
inline constexpr const char* gpu_device_dir = "/dev/dri";

// True when the folder holds a render node (renderD*), the device a GPU renderer draws through.
bool has_render_node(const std::filesystem::path& device_dir);

struct Renderer {
  bool gpu = true;  // false: the page is drawn on the CPU, with no GL at all
};

// The renderer for a machine with or without a render node. Without one, WebKit would composite
// every frame through a software GL driver for nothing, so the page is drawn on the CPU and
// WebKit's DMA-BUF renderer is turned off in the process's environment, unless it already says
// otherwise. Call before any web context exists: the web processes inherit the environment.
Renderer choose_renderer(bool render_node);

// Gives a view's settings the renderer: the CPU one never composites through GL; the GPU one
// keeps WebKit's defaults.
void apply_renderer(WebKitSettings* settings, Renderer renderer);

}  // namespace shell
