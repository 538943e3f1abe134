#pragma once

#include <optional>

namespace fabulanos {

// The single-byte encoding in which the standard fonts show text (PDF's WinAnsiEncoding).
// Gives the byte of a character, or nothing when the encoding has no such character.
// Control characters have no byte: they are never shown.
std::optional<unsigned char> windows_1252_byte(char32_t character);

}  // namespace fabulanos
