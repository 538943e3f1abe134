/*
 * Holds at most one path under a mutex; storing again replaces a path not yet taken.
 */
#include "lib/pending_file.hpp"

#include <utility>

namespace fabulanos {

void PendingFile::store(std::string path) {
  std::lock_guard lock(mutex_);
  path_ = std::move(path);
}

std::optional<std::string> PendingFile::take() {
  std::lock_guard lock(mutex_);
  // A plain move would leave the optional engaged with a moved-from string, and the next take
  // would answer again.
  return std::exchange(path_, std::nullopt);
}

}  // namespace fabulanos
