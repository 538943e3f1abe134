#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace fabulanos {

// Turns the text of a path argument into a path, while the call's arguments are decoded.
// A "file:" URL is taken as the local path it names. Throws AccessError for a path with a ".."
// component (the traversal text), for a path containing a NUL byte, for a path longer than the
// kernel takes and for a file URL that is not local. Pure and thread-safe.
std::filesystem::path parse_path_argument(std::string_view text);

// The longest path the kernel takes (PATH_MAX, its terminating NUL not counted). Longer ones
// are refused before any work is done on them.
inline constexpr std::size_t max_path_length = 4095;

// Throws AccessError "path too long: …" for a path over max_path_length bytes.
void refuse_overlong_path(std::string_view path);

// The rejection text of a path with a parent-directory component.
inline constexpr std::string_view traversal_message =
    "cannot traverse directory, rewrite the path without the use of `../`";

}  // namespace fabulanos
