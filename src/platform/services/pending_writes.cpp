/*
 * Gathers the parts of a long write in memory, per target and under one mutex, until the last part
 * takes them all out.
 */
#include "platform/services/pending_writes.hpp"

#include <utility>

#include "platform/services/service_error.hpp"

namespace fabulanos {

// Call with the mutex held. With 10 bytes held, only offset 10 continues and 0 restarts; offset 5
// or 20 drops everything and throws, so the sender must begin again.
std::string& PendingWrites::held_before(const std::string& target, std::size_t offset) {
  std::string& held = held_[target];
  if (offset == 0) held.clear();
  if (held.size() == offset) return held;
  const auto length = held.size();
  held_.erase(target);
  throw ServiceError("part of the write to " + target + " at byte " + std::to_string(offset) + ", after " +
                     std::to_string(length) + " bytes");
}

void PendingWrites::append(const std::string& target, std::size_t offset, std::string_view part) {
  const std::lock_guard lock(mutex_);
  held_before(target, offset).append(part);
}

std::string PendingWrites::finish(const std::string& target, std::size_t offset, std::string_view last) {
  const std::lock_guard lock(mutex_);
  std::string contents = std::move(held_before(target, offset));
  held_.erase(target);
  contents.append(last);
  return contents;
}

}  // namespace fabulanos
