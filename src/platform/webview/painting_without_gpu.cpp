/*
 * Looks for a DRM render node by file name and, when none is found, sets WebKit's CPU painting
 * variable.
 */
#include "platform/webview/painting_without_gpu.hpp"

#include <glib.h>

#include <string>
#include <system_error>

namespace fabulanos {

bool has_render_node(const std::filesystem::path& dri_folder) {
  // A missing or unreadable folder ends the loop through error and counts as having no GPU.
  std::error_code error;
  for (std::filesystem::directory_iterator entry(dri_folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

void paint_on_cpu_without_gpu(const std::filesystem::path& dri_folder) {
  if (!has_render_node(dri_folder)) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
}

}  // namespace fabulanos
