#pragma once

#include <cstddef>

namespace fabulanos {

// How deep a request may nest its arrays and objects, the whole text counting as the first level.
// Whatever reads a request one call per level (copying, comparing, writing it out) stays far from
// the end of a thread's stack within it.
inline constexpr std::size_t max_request_depth = 1024;

}  // namespace fabulanos
