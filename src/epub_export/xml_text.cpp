#include "epub_export/xml_text.hpp"

#include <algorithm>
#include <cstddef>

namespace fabulanos {
namespace {

// The length of the forbidden character at text[at], or 0 when none starts there.
std::size_t forbidden_length(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20) {
    return byte == '\t' || byte == '\n' || byte == '\r' ? 0 : 1;
  }
  // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
  if (byte == 0xEF && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xBF &&
      (static_cast<unsigned char>(text[at + 2]) & 0xFE) == 0xBE) {
    return 3;
  }
  return 0;
}

template <bool Attribute>
std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t skip = forbidden_length(text, at)) {
      at += skip;
      continue;
    }
    const char c = text[at++];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += Attribute ? "&quot;" : "\"";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Decodes the UTF-8 character at text[at] and moves `at` past it; a malformed byte counts as one
// character of its own.
char32_t next_character(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1 || at + length > text.size()) {
    ++at;
    return lead;
  }
  char32_t character = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    character = character << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  at += length;
  return character;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_forbidden(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

}  // namespace

std::string escape_xml_text(std::string_view text) { return escaped<false>(text); }

std::string escape_xml_attribute(std::string_view text) { return escaped<true>(text); }

std::string without_forbidden_xml_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t kept_from = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t skip = forbidden_length(text, at)) {
      out.append(text, kept_from, at - kept_from);
      at += skip;
      kept_from = at;
    } else {
      ++at;
    }
  }
  out.append(text, kept_from, text.size() - kept_from);
  return out;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t first = text.size();
  std::size_t last = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    if (!is_white_space(next_character(text, at))) {
      first = std::min(first, start);
      last = at;
    }
  }
  return first < last ? text.substr(first, last - first) : std::string_view();
}

bool is_blank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = next_character(text, at);
    if (!is_white_space(c) && !is_forbidden(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace fabulanos
