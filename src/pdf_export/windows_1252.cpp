/*
 * Converts a character to its Windows-1252 byte: directly where the code and the byte agree,
 * otherwise by searching the table of the bytes 0x80 to 0x9F.
 */
#include "pdf_export/windows_1252.hpp"

#include <array>

namespace fabulanos {

namespace {

// Characters of the bytes 0x80 to 0x9F; 0 where the byte is undefined.
constexpr std::array<char32_t, 32> upper_control_range = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::optional<unsigned char> windows_1252_byte(char32_t character) {
  if ((character >= 0x20 && character < 0x7F) || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<unsigned char>(character);
  }
  // Keeps character 0 from the search below, where it would match an undefined slot and come out
  // as 0x81.
  if (character < 0x100) {
    return std::nullopt;
  }
  // The position gives the byte: 0x2122 stands at index 25, so it becomes 0x99.
  for (std::size_t i = 0; i < upper_control_range.size(); ++i) {
    if (upper_control_range[i] == character) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

}  // namespace fabulanos
