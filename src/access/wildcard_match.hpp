#pragma once

#include <string_view>

namespace fabulanos {

// Whole-text match in which "*" stands for any run of characters (also none); every other
// character matches itself, case-sensitively.
bool wildcard_match(std::string_view pattern, std::string_view text);

}  // namespace fabulanos
