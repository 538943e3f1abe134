/*
 * Keeps the granted paths, the refusal reasons and the change listener behind one shared mutex:
 * queries and copies lock it shared, changes lock it exclusively. add_file() and add_directory()
 * both go through add(), which picks the set by member pointer and calls the listener once the
 * lock is gone. restore() merges into the same sets silently.
 */
#include "access/runtime_grants.hpp"

#include <utility>

#include "access/scope_pattern.hpp"

namespace fabulanos {
void RuntimeGrants::add_file(const std::filesystem::path& resolved) { add(&GrantSet::files, resolved); }

void RuntimeGrants::add_directory(const std::filesystem::path& resolved) { add(&GrantSet::directories, resolved); }

void RuntimeGrants::add(std::set<std::filesystem::path> GrantSet::*kind, const std::filesystem::path& resolved) {
  ChangeListener listener;
  {
    std::unique_lock lock(mutex_);
    if (!((grants_.*kind).insert(resolved).second)) return;
    // Copied under the lock so that the call below can run without it: a listener calling
    // snapshot() would otherwise lock mutex_ twice on one thread, which is undefined for
    // std::shared_mutex.
    listener = listener_;
  }
  if (listener) listener();
}

void RuntimeGrants::restore(const GrantSet& grants) {
  std::unique_lock lock(mutex_);
  grants_.files.insert(grants.files.begin(), grants.files.end());
  grants_.directories.insert(grants.directories.begin(), grants.directories.end());
}

bool RuntimeGrants::allows(const std::filesystem::path& resolved) const {
  std::shared_lock lock(mutex_);
  if (grants_.files.contains(resolved)) return true;
  // A directory grant covers its whole subtree, so a set lookup is not enough: with /a/b granted,
  // /a/b/c passes and /a/bc does not.
  for (const auto& directory : grants_.directories) {
    if (is_within(directory, resolved)) return true;
  }
  return false;
}

GrantSet RuntimeGrants::snapshot() const {
  std::shared_lock lock(mutex_);
  return grants_;
}

void RuntimeGrants::refuse(const std::filesystem::path& absolute, std::string reason) {
  std::unique_lock lock(mutex_);
  refusals_.insert_or_assign(absolute, std::move(reason));
}

std::optional<std::string> RuntimeGrants::refusal(const std::filesystem::path& absolute) const {
  std::shared_lock lock(mutex_);
  const auto found = refusals_.find(absolute);
  if (found == refusals_.end()) return std::nullopt;
  return found->second;
}

void RuntimeGrants::set_change_listener(ChangeListener listener) {
  std::unique_lock lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace fabulanos
