#pragma once

#include <filesystem>
#include <optional>

namespace fabulanos {

// Whether the last component of a path is followed when it is a symbolic link.
enum class FinalLink { follow, keep };

// Resolves an absolute path the way the kernel would follow it: every symbolic link on the way
// is replaced by its target, also a dangling one and also the last component (unless `final`
// keeps it), and "." and ".." are applied to the resolved prefix. Below the first component that
// does not exist the rest is appended as written. Returns nothing on a symbolic-link loop.
//
// Each component is looked up below the directory found before it, so the work grows with the
// length of the path and of the link targets, not with its square.
std::optional<std::filesystem::path> resolve_path(const std::filesystem::path& absolute,
                                                  FinalLink final = FinalLink::follow);

}  // namespace fabulanos
