#include "access/resolve_path.hpp"

#include <deque>
#include <string>
#include <system_error>

namespace fabulanos {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int max_links = 40;

void push_front_components(std::deque<std::string>& pending, const std::filesystem::path& path) {
  std::deque<std::string> components;
  for (const auto& component : path.relative_path()) components.push_back(component.string());
  pending.insert(pending.begin(), components.begin(), components.end());
}

}  // namespace

// std::filesystem::weakly_canonical is not enough here: it stops resolving at the first
// component that does not exist, so a dangling link inside an allowed directory would be judged
// by its own name while a write through it creates a file wherever it points.
std::optional<std::filesystem::path> resolve_path(const std::filesystem::path& absolute) {
  std::deque<std::string> pending;
  push_front_components(pending, absolute);
  std::filesystem::path resolved = "/";
  bool below_missing = false;
  int links = 0;
  while (!pending.empty()) {
    const std::string component = std::move(pending.front());
    pending.pop_front();
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      resolved = resolved.parent_path();
      continue;
    }
    std::filesystem::path candidate = resolved / component;
    if (below_missing) {
      resolved = std::move(candidate);
      continue;
    }
    std::error_code error;
    const auto status = std::filesystem::symlink_status(candidate, error);
    if (error || !std::filesystem::exists(status)) {
      // Nothing below a missing (or unsearchable) component exists to be followed.
      below_missing = true;
      resolved = std::move(candidate);
      continue;
    }
    if (!std::filesystem::is_symlink(status)) {
      resolved = std::move(candidate);
      continue;
    }
    if (++links > max_links) return std::nullopt;
    const auto target = std::filesystem::read_symlink(candidate, error);
    if (error) return std::nullopt;
    push_front_components(pending, target);
    if (target.is_absolute()) resolved = "/";
  }
  return resolved;
}

}  // namespace fabulanos
