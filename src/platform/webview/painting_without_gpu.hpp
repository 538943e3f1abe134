#pragma once

#include <filesystem>

namespace fabulanos {

// Whether a machine has a GPU the web view can draw with: a DRM render node in `dri_folder`.
bool has_render_node(const std::filesystem::path& dri_folder);

// Without a GPU, WebKit's GPU painting runs on Mesa's software GL (llvmpipe), where antialiased and
// dashed strokes cost several times what WebKit's own CPU painting does: ask for CPU painting then.
// An explicit WEBKIT_SKIA_ENABLE_CPU_RENDERING in the environment wins. Call before the first web view.
void paint_on_cpu_without_gpu(const std::filesystem::path& dri_folder = "/dev/dri");

}  // namespace fabulanos
