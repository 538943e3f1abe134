/*
 * Decodes and encodes UTF-8 one character at a time and classifies white space. The decoder keeps
 * no state beyond the caller's position, which it moves past what it has read; malformed input
 * yields U+FFFD and a step of one byte, so a loop over any text ends.
 */
#include "text/utf8.hpp"

namespace fabulanos {

namespace {

constexpr char32_t replacement_character = 0xFFFD;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// What the first byte of a multi-byte sequence says: its length, its payload bits and the
// smallest character that needs that length (anything smaller is an overlong form).
struct SequenceStart {
  std::size_t length;
  char32_t bits;
  char32_t smallest;
};

SequenceStart sequence_start(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return {2, lead & 0x1Fu, 0x80};
  if ((lead & 0xF0) == 0xE0) return {3, lead & 0x0Fu, 0x800};
  if ((lead & 0xF8) == 0xF0) return {4, lead & 0x07u, 0x10000};
  // A stray continuation byte, or a lead from 0xF8 up, starts no sequence.
  return {0, 0, 0};
}

}  // namespace

// The position must lie inside the text, since the first byte is read unchecked.
char32_t next_code_point(std::string_view text, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  if (lead < 0x80) {
    ++position;
    return lead;
  }
  const SequenceStart start = sequence_start(lead);
  if (start.length == 0 || position + start.length > text.size()) {
    ++position;
    return replacement_character;
  }
  char32_t value = start.bits;
  for (std::size_t i = 1; i < start.length; ++i) {
    const auto byte = static_cast<unsigned char>(text[position + i]);
    if (!is_continuation(byte)) {
      ++position;
      return replacement_character;
    }
    // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
    value = (value << 6) | (byte & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  // C0 80 decodes to 0, below the two-byte minimum of 0x80, and is rejected as overlong.
  if (value < start.smallest || value > 0x10FFFF || surrogate) {
    ++position;
    return replacement_character;
  }
  position += start.length;
  return value;
}

// The ranges pick the shortest form: 0xE9 takes two bytes, C3 A9. Surrogates and values above
// 0x10FFFF are not checked for here.
void append_utf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

bool is_white_space(char32_t character) {
  switch (character) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      // The range stops before the zero-width space, U+200B.
      return character >= 0x2000 && character <= 0x200A;
  }
}

}  // namespace fabulanos
