/*
 * Checks what a later launch causes in the running instance: the document is granted during the
 * call, while telling the page and focusing the window are queued for the UI thread. UiThread
 * stands in for that thread by holding the work until run_queued, which makes both the order and
 * the delay visible.
 */
#include "lib/on_second_instance.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "access/file_scope.hpp"

namespace fabulanos {
namespace {

// Records what reaches the UI thread, in the order it was queued.
struct UiThread {
  std::vector<std::function<void()>> queued;
  std::vector<std::string> seen;

  // The callbacks capture `this`, so the UiThread must outlive every use of the targets.
  LaterLaunchTargets targets(FileScope& scope) {
    return {scope, [this](std::function<void()> work) { queued.push_back(std::move(work)); },
            [this](const std::string& path) { seen.push_back("open-universe-file " + path); },
            [this] { seen.emplace_back("focus"); }};
  }
  void run_queued() {
    for (auto& work : queued) work();
  }
};

struct LaterLaunchCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> expected;
};

// The launch directory passed below is /elsewhere, yet mundos/a.fabulano arrives without it. A
// launch without a document still focuses the window.
const LaterLaunchCase later_launch_cases[] = {
    {"two documents", {"fabulanos", "x.fabulano", "y.fabulano"}, {"open-universe-file x.fabulano", "focus"}},
    {"no document", {"fabulanos"}, {"focus"}},
    {"only a json file", {"fabulanos", "notas.json"}, {"focus"}},
    {"relative path as written", {"fabulanos", "mundos/a.fabulano"}, {"open-universe-file mundos/a.fabulano", "focus"}},
};

TEST(OnSecondInstance, EmitsTheFirstDocumentThenFocuses) {
  for (const auto& row : later_launch_cases) {
    FileScope scope({}, {});
    UiThread ui;
    on_second_instance(ui.targets(scope), row.arguments, "/elsewhere");
    EXPECT_TRUE(ui.seen.empty()) << row.name << ": nothing may run before the UI thread takes it";
    ui.run_queued();
    EXPECT_EQ(ui.seen, row.expected) << row.name;
  }
}

TEST(OnSecondInstance, GrantsTheDocumentBeforeThePageHearsOfIt) {
  FileScope scope({}, {});
  UiThread ui;
  const auto document =
      std::filesystem::temp_directory_path() / ("fabulanos-later-launch-" + std::to_string(getpid()) + ".fabulano");
  std::ofstream(document) << "{}";
  on_second_instance(ui.targets(scope), {"fabulanos", document.string()}, "");
  // The queue is never run here, so the grant must have been made by the call itself.
  EXPECT_NO_THROW(scope.check(document));
  std::filesystem::remove(document);
}

}  // namespace
}  // namespace fabulanos
