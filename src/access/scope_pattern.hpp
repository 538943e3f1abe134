#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fabulanos {

// A glob below a literal directory, so that no character of the directory's own name can act as
// a wildcard. `glob` holds path components relative to `base`: literal names, "*" within one
// component, "**" for any number of components (at least one when it is the last). An empty
// glob admits `base` itself.
struct ScopePattern {
  std::filesystem::path base;
  std::vector<std::string> glob;
};

// Both paths absolute and normal (no ".", "..", repeated or trailing "/").
bool matches(const ScopePattern& pattern, const std::filesystem::path& path);

// Whether `path` is `directory` or lies below it, comparing whole components.
bool is_within(const std::filesystem::path& directory, const std::filesystem::path& path);

}  // namespace fabulanos
