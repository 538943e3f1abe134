#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace fabulanos {

// The document named on the command line, held until the page takes it once.
//
// Threads: both members may be called from any thread; the lock is held only for the one write
// or the one take.
class PendingFile {
 public:
  void store(std::string path);

  // Answers the stored path and leaves nothing behind: every later call answers nothing.
  std::optional<std::string> take();

 private:
  std::mutex mutex_;
  std::optional<std::string> path_;
};

}  // namespace fabulanos
