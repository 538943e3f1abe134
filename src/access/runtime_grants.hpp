#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <optional>
#include <shared_mutex>
#include <string>

namespace fabulanos {

// Paths the user has handed to the page at run time. Stored resolved and absolute.
struct GrantSet {
  std::set<std::filesystem::path> files;
  std::set<std::filesystem::path> directories;

  bool operator==(const GrantSet&) const = default;
};

// The run-time additions to the file scope. They only grow.
//
// Threads: every member is safe to call from any thread. The change listener runs on the thread
// that made the change, after the grant is visible and outside the grant lock; it may call
// snapshot().
class RuntimeGrants {
 public:
  using ChangeListener = std::function<void()>;

  // Both expect a resolved absolute path (FileScope::grant_* resolves). Adding a path that is
  // already granted changes nothing and does not notify.
  void add_file(const std::filesystem::path& resolved);
  void add_directory(const std::filesystem::path& resolved);

  // Adds everything in `grants` without notifying: used when the saved set is restored.
  void restore(const GrantSet& grants);

  bool allows(const std::filesystem::path& resolved) const;
  GrantSet snapshot() const;

  // Why a path was refused when it was handed over, by its absolute spelling; kept for this run
  // only and never saved.
  void refuse(const std::filesystem::path& absolute, std::string reason);
  std::optional<std::string> refusal(const std::filesystem::path& absolute) const;

  // One listener; a later call replaces it. Set it before other threads start granting.
  void set_change_listener(ChangeListener listener);

 private:
  void add(std::set<std::filesystem::path> GrantSet::*kind, const std::filesystem::path& resolved);

  mutable std::shared_mutex mutex_;
  GrantSet grants_;
  std::map<std::filesystem::path, std::string> refusals_;
  ChangeListener listener_;
};

}  // namespace fabulanos
