#pragma once

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace fabulanos::testing {

// Another process's hand: exchanges two names atomically (say a directory and a link to
// somewhere else), as fast as it can, until destroyed; then leaves each in its first place.
class PathSwapper {
 public:
  PathSwapper(std::filesystem::path first, std::filesystem::path second)
      : first_(std::move(first)), second_(std::move(second)), thread_([this] {
          while (!stop_.load()) {
            if (exchange()) ++swaps_;
          }
        }) {}
  ~PathSwapper() {
    stop_ = true;
    thread_.join();
    if (swaps_ % 2 != 0) exchange();
  }
  PathSwapper(const PathSwapper&) = delete;
  PathSwapper& operator=(const PathSwapper&) = delete;

 private:
  bool exchange() const { return renameat2(AT_FDCWD, first_.c_str(), AT_FDCWD, second_.c_str(), RENAME_EXCHANGE) == 0; }

  std::filesystem::path first_;
  std::filesystem::path second_;
  std::atomic<bool> stop_ = false;
  long swaps_ = 0;
  std::thread thread_;
};

}  // namespace fabulanos::testing
