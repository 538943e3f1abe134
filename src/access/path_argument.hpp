#pragma once

#include <filesystem>
#include <string_view>

namespace fabulanos {

// Turns the text of a path argument into a path, while the call's arguments are decoded.
// A "file:" URL is taken as the local path it names. Throws AccessError for a path with a ".."
// component (the traversal text), for a path containing a NUL byte and for a file URL that is
// not local. Pure and thread-safe.
std::filesystem::path parse_path_argument(std::string_view text);

// The rejection text of a path with a parent-directory component.
inline constexpr std::string_view traversal_message =
    "cannot traverse directory, rewrite the path without the use of `../`";

}  // namespace fabulanos
