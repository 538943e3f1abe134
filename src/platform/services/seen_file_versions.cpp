#include "platform/services/seen_file_versions.hpp"

namespace fabulanos {

void SeenFileVersions::seen(const std::string& target, const FileIdentity& version) {
  const std::lock_guard guard(lock_);
  seen_.insert_or_assign(target, version);
}

void SeenFileVersions::forget(const std::string& target) {
  const std::lock_guard guard(lock_);
  seen_.erase(target);
}

bool SeenFileVersions::changed_since_seen(const std::string& target, const FileIdentity& on_disk) const {
  const std::lock_guard guard(lock_);
  const auto found = seen_.find(target);
  return found != seen_.end() && !(found->second == on_disk);
}

}  // namespace fabulanos
