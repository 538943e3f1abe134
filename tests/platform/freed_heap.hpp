#pragma once

#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fabulanos::testing {

inline double resident_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

// What a big request leaves on a worker's heap: about 190 MB in pieces below the allocator's
// mapping threshold, freed but for every sixteenth, so that no free end of the heap can shrink.
// Only a release of the allocator's free memory hands it back.
class FreedWorkerHeap {
 public:
  FreedWorkerHeap() {
    std::thread worker([this] {
      constexpr std::size_t piece = 64 << 10;
      std::vector<char*> pieces(3000);
      for (auto& allocated : pieces) {
        allocated = new char[piece];
        std::memset(allocated, 1, piece);
      }
      for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (index % 16 == 15) {
          kept_.push_back(pieces[index]);
        } else {
          delete[] pieces[index];
        }
      }
    });
    worker.join();
  }
  ~FreedWorkerHeap() {
    for (char* piece : kept_) delete[] piece;
  }
  FreedWorkerHeap(const FreedWorkerHeap&) = delete;
  FreedWorkerHeap& operator=(const FreedWorkerHeap&) = delete;

  // What a release gives back, in MB, with room for what else the process does meanwhile.
  static constexpr double releasable_mb = 100;

 private:
  std::vector<char*> kept_;
};

}  // namespace fabulanos::testing
