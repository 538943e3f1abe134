#include "platform/services/seen_file_versions.hpp"

#include <algorithm>
#include <cstddef>

namespace fabulanos {
namespace {

// Versions kept of one file: more than the documents a page has open from it at once (one, and the reads of
// opens that fail), few enough to look through.
constexpr std::size_t versions_kept = 8;

}  // namespace

void SeenFileVersions::seen(const std::string& target, const std::string& id, const FileIdentity& version) {
  const std::lock_guard guard(lock_);
  auto& versions = seen_[target];
  std::erase_if(versions, [&](const Seen& entry) { return !id.empty() && entry.id == id; });
  versions.push_back({id, version});
  if (versions.size() > versions_kept) versions.pop_front();
}

void SeenFileVersions::forget(const std::string& target) {
  const std::lock_guard guard(lock_);
  seen_.erase(target);
}

bool SeenFileVersions::changed_since_seen(const std::string& target, std::string_view id,
                                          const FileIdentity& on_disk) const {
  const std::lock_guard guard(lock_);
  const auto found = seen_.find(target);
  if (found == seen_.end() || found->second.empty()) return false;
  const auto& versions = found->second;
  const auto as_id = std::ranges::find_if(versions, [&](const Seen& entry) { return !id.empty() && entry.id == id; });
  const Seen& expected = as_id != versions.end() ? *as_id : versions.back();
  return !(expected.version == on_disk);
}

}  // namespace fabulanos
