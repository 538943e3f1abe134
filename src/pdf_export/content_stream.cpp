/*
 * Builds a page's text operators by appending to one string, each operator after its operands as
 * PDF syntax requires. The text matrix and the shown text belong between begin_text and end_text,
 * an order the caller keeps.
 */
#include "pdf_export/content_stream.hpp"

#include <charconv>

#include "pdf_export/windows_1252.hpp"
#include "text/utf8.hpp"

namespace fabulanos {

namespace {

// Never in exponent form, which the PDF syntax lacks.
void append_pdf_number(std::string& out, float value) {
  // Room for any finite float: the largest has 39 digits, and the tiniest need about 50 characters
  // with their sign and leading zeros.
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  out.append(digits, result.ptr);
}

}  // namespace

std::string pdf_number(float value) {
  std::string number;
  append_pdf_number(number, value);
  return number;
}

// Slot 0 gives "/F1" and slot 3 "/F4"; the slash is part of the result.
std::string font_resource_name(int slot) { return "/F" + std::to_string(slot + 1); }

void ContentStream::begin_text() { text_ += "BT\n"; }

void ContentStream::end_text() { text_ += "ET\n"; }

void ContentStream::set_text_matrix(float x, float y) {
  text_ += "1 0 0 1 ";
  append_pdf_number(text_, x);
  text_ += ' ';
  append_pdf_number(text_, y);
  text_ += " Tm\n";
}

void ContentStream::set_word_spacing(float extra) {
  append_pdf_number(text_, extra);
  text_ += " Tw\n";
}

void ContentStream::set_font(int slot, float size) {
  text_ += font_resource_name(slot);
  text_ += ' ';
  append_pdf_number(text_, size);
  text_ += " Tf\n";
}

void ContentStream::show_text(std::string_view text) {
  text_ += "[(";
  for (std::size_t position = 0; position < text.size();) {
    auto byte = static_cast<unsigned char>(text[position]);
    if (byte >= 0x20 && byte < 0x7F) {
      ++position;  // ASCII text is its own Windows-1252 byte
    } else {
      // Moves position past the whole character, so a multi-byte one yields a single output byte.
      byte = windows_1252_byte(next_code_point(text, position)).value_or('?');
    }
    // Tested after the conversion, on the byte really written. An unescaped parenthesis or
    // backslash could change where the string ends: "a(b" is written as [(a\(b)] TJ.
    if (byte == '(' || byte == ')' || byte == '\\') {
      text_ += '\\';
    }
    text_ += static_cast<char>(byte);
  }
  text_ += ")] TJ\n";
}

}  // namespace fabulanos
