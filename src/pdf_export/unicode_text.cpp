/*
 * Maps and classifies single characters by fixed ranges and short lists instead of full Unicode
 * tables. The functions keep no state and do not call one another.
 */
#include "pdf_export/unicode_text.hpp"

#include <array>
#include <utility>

#include "text/utf8.hpp"

namespace fabulanos {

void append_upper_case(std::string& out, char32_t character) {
  if (character >= 'a' && character <= 'z') {
    out += static_cast<char>(character - 0x20);
    return;
  }
  char32_t upper = character;
  // Here a capital sits 0x20 below its small letter: é, 0xE9, becomes É, 0xC9. The division sign
  // 0xF7 lies in the same run but is no letter, and subtracting would turn it into the
  // multiplication sign.
  if (character >= 0x00E0 && character <= 0x00FE && character != 0x00F7) {
    upper = character - 0x20;
  } else {
    switch (character) {
      case 0x00DF:
        out += "SS";
        return;
      case 0x00B5:
        upper = 0x039C;
        break;  // micro sign: Greek capital mu
      // Kept out of the range above because 0xFF - 0x20 is 0xDF, the sharp s.
      case 0x00FF:
        upper = 0x0178;
        break;
      case 0x0153:
        upper = 0x0152;
        break;
      case 0x0161:
        upper = 0x0160;
        break;
      case 0x017E:
        upper = 0x017D;
        break;
      case 0x0192:
        upper = 0x0191;
        break;
      default:
        break;
    }
  }
  append_utf8(out, upper);
}

bool is_invisible(char32_t character) {
  if (character > 0x20 && character < 0x7F) {
    return false;  // printable ASCII: most of any text
  }
  // Must come before the control test, which would otherwise call tabs and line breaks invisible.
  if (is_white_space(character)) {
    return false;
  }
  if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
    return true;
  }
  // Default_Ignorable_Code_Point, as ranges in ascending order.
  static constexpr std::array<std::pair<char32_t, char32_t>, 17> ignorable = {{
      {0x00AD, 0x00AD},
      {0x034F, 0x034F},
      {0x061C, 0x061C},
      {0x115F, 0x1160},
      {0x17B4, 0x17B5},
      {0x180B, 0x180F},
      {0x200B, 0x200F},
      {0x202A, 0x202E},
      {0x2060, 0x206F},
      {0x3164, 0x3164},
      {0xFE00, 0xFE0F},
      {0xFEFF, 0xFEFF},
      {0xFFA0, 0xFFA0},
      {0xFFF0, 0xFFF8},
      {0x1BCA0, 0x1BCA3},
      {0x1D173, 0x1D17A},
      {0xE0000, 0xE0FFF},
  }};
  // The ascending order lets the search stop early: 0x2013 lies past 0x200F and below 0x202A, so
  // it is visible without looking further. A new range must go in its sorted place.
  for (const auto& [first, last] : ignorable) {
    if (character < first) {
      return false;
    }
    if (character <= last) {
      return true;
    }
  }
  return false;
}

bool is_letter_or_digit(char32_t character) {
  if ((character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z') ||
      (character >= 'a' && character <= 'z')) {
    return true;
  }
  // This block is letters throughout except for the multiplication and division signs.
  if (character >= 0x00C0 && character <= 0x00FF) {
    return character != 0x00D7 && character != 0x00F7;
  }
  switch (character) {
    case 0x00AA:  // ordinal indicators
    case 0x00BA:
    case 0x00B5:  // micro sign
    case 0x0152:
    case 0x0153:
    case 0x0160:
    case 0x0161:
    case 0x0178:
    case 0x017D:
    case 0x017E:
    case 0x0192:
      return true;
    default:
      return false;
  }
}

}  // namespace fabulanos
