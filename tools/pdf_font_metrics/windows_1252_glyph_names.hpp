#pragma once

#include <span>
#include <string_view>

namespace fabulanos::tools {

struct NamedCharacter {
  char32_t character;
  std::string_view glyph_name;  // the Adobe Glyph List name
};

// Every character of the Windows-1252 repertoire from U+0020 up, with its standard glyph name.
std::span<const NamedCharacter> windows_1252_glyph_names();

}  // namespace fabulanos::tools
