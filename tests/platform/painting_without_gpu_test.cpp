/*
 * Runs one function against made-up DRM folders and checks what it leaves in a WebKit environment
 * variable. Each row builds its folder in a temporary directory, sets or clears the variable,
 * makes the call and compares the variable afterwards.
 */
#include "platform/webview/painting_without_gpu.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

struct Machine {
  const char* what;
  std::vector<std::string> dri_entries;
  bool folder;              // whether the DRM folder exists
  const char* already_set;  // the variable before the start, or nullptr
  const char* expected;     // after it, or nullptr for unset
};

TEST(PaintingWithoutGpu, AsksForCpuPaintingOnlyWhenNoRenderNodeAndNothingChosen) {
  // Only the row with renderD128 leaves the variable unset; card0 alone does not count as a GPU.
  // The last row shows that a value already chosen is kept.
  const std::vector<Machine> machines = {
      {"no DRM folder (a VM, Xvfb)", {}, false, nullptr, "1"},
      {"a display card without a render node", {"card0"}, true, nullptr, "1"},
      {"a GPU", {"card0", "renderD128"}, true, nullptr, nullptr},
      {"no GPU, GPU painting chosen", {}, false, "0", "0"},
  };
  for (const Machine& machine : machines) {
    SCOPED_TRACE(machine.what);
    testing::TemporaryFolder home;
    const auto dri = home.path / "dri";
    if (machine.folder) std::filesystem::create_directory(dri);
    for (const auto& entry : machine.dri_entries) home.write("dri/" + entry, "");
    if (machine.already_set) {
      g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", machine.already_set, TRUE);
    } else {
      // The environment belongs to the whole process, so a value from the row before would
      // otherwise look like a choice.
      g_unsetenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
    }

    paint_on_cpu_without_gpu(dri);

    const char* value = g_getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
    if (machine.expected) {
      // Stops here on null, before the text is compared.
      ASSERT_NE(value, nullptr);
      EXPECT_STREQ(value, machine.expected);
    } else {
      EXPECT_EQ(value, nullptr);
    }
  }
  g_unsetenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
}

}  // namespace
}  // namespace fabulanos
