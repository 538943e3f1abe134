#pragma once

#include <string>

namespace fabulanos {

// Appends the full upper-case mapping of a character (ß gives "SS"). It covers the letters of
// the Windows-1252 repertoire, the only letters sanitised text holds; others are appended as
// they are.
void append_upper_case(std::string& out, char32_t character);

}  // namespace fabulanos
