#pragma once

#include <filesystem>
#include <optional>

namespace fabulanos {

// Resolves an absolute path the way the kernel would follow it: every symbolic link on the way
// is replaced by its target, also a dangling one and also the last component, and "." and ".."
// are applied to the resolved prefix. Below the first component that does not exist the rest is
// appended as written. Returns nothing on a symbolic-link loop.
std::optional<std::filesystem::path> resolve_path(const std::filesystem::path& absolute);

}  // namespace fabulanos
