#include "pdf_export/unicode_text.hpp"

#include "text/utf8.hpp"

namespace fabulanos {

void append_upper_case(std::string& out, char32_t character) {
  if (character >= 'a' && character <= 'z') {
    out += static_cast<char>(character - 0x20);
    return;
  }
  char32_t upper = character;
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

}  // namespace fabulanos
