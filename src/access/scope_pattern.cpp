/*
 * Matches paths against a literal base directory plus a glob, one whole component at a time.
 * matches() first requires the path to lie within the base, then splits the remainder into
 * components for the recursive glob_matches(), which leaves wildcards inside a component to
 * wildcard_match().
 */
#include "access/scope_pattern.hpp"

#include <span>

#include "access/wildcard_match.hpp"

namespace fabulanos {
namespace {

bool glob_matches(std::span<const std::string> glob, std::span<const std::string> components) {
  if (glob.empty()) return components.empty();
  if (glob.front() == "**") {
    // "dir/**" admits what lies below dir, not dir itself, which has an entry of its own.
    if (glob.size() == 1) return !components.empty();
    for (std::size_t skipped = 0; skipped <= components.size(); ++skipped) {
      if (glob_matches(glob.subspan(1), components.subspan(skipped))) return true;
    }
    return false;
  }
  return !components.empty() && wildcard_match(glob.front(), components.front()) &&
         glob_matches(glob.subspan(1), components.subspan(1));
}

}  // namespace

bool is_within(const std::filesystem::path& directory, const std::filesystem::path& path) {
  auto inner = path.begin();
  for (const auto& component : directory) {
    if (inner == path.end() || *inner != component) return false;
    ++inner;
  }
  return true;
}

bool matches(const ScopePattern& pattern, const std::filesystem::path& path) {
  if (!is_within(pattern.base, path)) return false;
  std::vector<std::string> below;
  for (const auto& component : path.lexically_relative(pattern.base)) {
    // lexically_relative() gives "." when the path equals the base; dropping it leaves an empty
    // list, which an empty glob accepts.
    if (component != ".") below.push_back(component.string());
  }
  return glob_matches(pattern.glob, below);
}

}  // namespace fabulanos
