#pragma once

#include <string>

namespace fabulanos {

// Appends the full upper-case mapping of a character (ß gives "SS"). It covers the letters of
// the Windows-1252 repertoire, the only letters sanitised text holds; others are appended as
// they are.
void append_upper_case(std::string& out, char32_t character);

// Characters that show nothing and take no room: the control characters that are not white
// space, and those Unicode calls default-ignorable (zero-width space and joiners, the word
// joiner, the soft hyphen, direction marks, variation selectors, the byte-order mark...).
bool is_invisible(char32_t character);

// Whether a character of the Windows-1252 repertoire is a letter or a digit.
bool is_letter_or_digit(char32_t character);

}  // namespace fabulanos
