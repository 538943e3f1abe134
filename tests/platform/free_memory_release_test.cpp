#include "platform/bridge/free_memory_release.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fabulanos {
namespace {

double resident_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

// What a big request leaves on a worker's heap: about 190 MB in pieces below the allocator's
// mapping threshold, freed but for every sixteenth, so that no free end of the heap can shrink.
std::vector<char*> leave_a_worker_heap_freed() {
  std::vector<char*> kept;
  std::thread worker([&] {
    constexpr std::size_t piece = 64 << 10;
    std::vector<char*> pieces(3000);
    for (auto& allocated : pieces) {
      allocated = new char[piece];
      std::memset(allocated, 1, piece);
    }
    for (std::size_t index = 0; index < pieces.size(); ++index) {
      if (index % 16 == 15) {
        kept.push_back(pieces[index]);
      } else {
        delete[] pieces[index];
      }
    }
  });
  worker.join();
  return kept;
}

TEST(FreeMemoryRelease, HandsBackTheHeapABigRequestLeftOnTheMainLoopSoon) {
  const std::vector<char*> kept = leave_a_worker_heap_freed();
  const double held = resident_mb();

  release_free_memory_soon();
  release_free_memory_soon();  // the same burst: one release serves both
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (resident_mb() > held - 100 && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_LT(resident_mb(), held - 100) << "held " << held << " MB";
  for (char* piece : kept) delete[] piece;
}

}  // namespace
}  // namespace fabulanos
