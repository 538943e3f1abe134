/*
 * Makes raw text fit for XML. The escaping functions and the filter walk the UTF-8 bytes and ask
 * forbidden_length what to skip, while trimming and the blank test decode whole code points,
 * because white space beyond ASCII takes several bytes.
 */
#include "epub_export/xml_text.hpp"

#include <algorithm>
#include <cstddef>

#include "text/utf8.hpp"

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

// One loop serves both escapes; the flag decides only whether a double quote is replaced.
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

// The same set as in forbidden_length, for decoded characters. The two must change together, or
// is_blank would disagree with what escaping drops.
bool is_forbidden(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

}  // namespace

std::string escape_xml_text(std::string_view text) { return escaped<false>(text); }

std::string escape_xml_attribute(std::string_view text) { return escaped<true>(text); }

std::string without_forbidden_xml_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Start of the run not yet copied. Each forbidden character ends a run, and the rest is appended
  // after the loop.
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
  // These start values stay when no visible character is found, so first < last fails and the
  // result is empty.
  std::size_t first = text.size();
  std::size_t last = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    if (!is_white_space(next_code_point(text, at))) {
      first = std::min(first, start);
      // next_code_point has moved `at` behind the character, so this is an end position. For " a b
      // " first is 1 and last is 4, which gives "a b" with its inner space.
      last = at;
    }
  }
  return first < last ? text.substr(first, last - first) : std::string_view();
}

bool is_blank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = next_code_point(text, at);
    if (!is_white_space(c) && !is_forbidden(c)) {
      return false;
    }
  }
  return true;
}

std::string xml_language_attributes(std::string_view language) {
  // Trimmed before escaping, and escaped for the double quotes around both values.
  const std::string value = escape_xml_attribute(trim_white_space(language));
  return " xml:lang=\"" + value + "\" lang=\"" + value + "\"";
}

}  // namespace fabulanos
