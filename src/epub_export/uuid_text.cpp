/*
 * Converts between the spellings of a UUID. parse_uuid first strips a wrapper, then collects the
 * bare digits, and finally sets the hyphens anew, so that every accepted form ends in the same
 * text.
 */
#include "epub_export/uuid_text.hpp"

#include <uuid/uuid.h>

#include <cctype>

namespace fabulanos {
namespace {

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<std::string> parse_uuid(std::string_view text) {
  // 45 is the 9 characters of the prefix plus 36, and 38 is 36 plus two braces; a wrapped UUID
  // therefore needs its hyphens.
  if (text.size() == 45 && text.starts_with("urn:uuid:")) {
    text.remove_prefix(9);
  } else if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    text = text.substr(1, 36);
  }
  std::string digits;
  if (text.size() == 36) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
      if (hyphen_place ? text[i] != '-' : !is_hex(text[i])) {
        return std::nullopt;
      }
      if (!hyphen_place) {
        digits += text[i];
      }
    }
  } else if (text.size() == 32) {
    for (const char c : text) {
      if (!is_hex(c)) {
        return std::nullopt;
      }
    }
    digits = text;
  } else {
    return std::nullopt;
  }
  std::string uuid;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Positions among the bare digits, hence 8, 12, 16, 20 and not 8, 13, 18, 23 as above.
    if (i == 8 || i == 12 || i == 16 || i == 20) {
      uuid += '-';
    }
    uuid += static_cast<char>(std::tolower(static_cast<unsigned char>(digits[i])));
  }
  return uuid;
}

std::string random_uuid() {
  uuid_t uuid;
  uuid_generate_random(uuid);
  // 36 characters and the closing NUL.
  char text[37];
  uuid_unparse_lower(uuid, text);
  return text;
}

}  // namespace fabulanos
