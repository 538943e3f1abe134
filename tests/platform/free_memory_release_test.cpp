/*
 * Leaves a freed heap behind, asks twice for its release, then turns the main loop by hand until
 * resident memory has dropped by 100 MB or five seconds are over.
 */
#include "platform/bridge/free_memory_release.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "freed_heap.hpp"

namespace fabulanos {
namespace {

using testing::FreedWorkerHeap;
using testing::resident_mb;

TEST(FreeMemoryRelease, HandsBackTheHeapABigRequestLeftOnTheMainLoopSoon) {
  const FreedWorkerHeap freed;
  const double held = resident_mb();

  release_free_memory_soon();
  release_free_memory_soon();  // the same burst: one release serves both
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (resident_mb() > held - FreedWorkerHeap::releasable_mb && std::chrono::steady_clock::now() < deadline) {
    // Does not block, so the deadline is still checked when no source is ready.
    g_main_context_iteration(nullptr, FALSE);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_LT(resident_mb(), held - FreedWorkerHeap::releasable_mb) << "held " << held << " MB";
}

}  // namespace
}  // namespace fabulanos
