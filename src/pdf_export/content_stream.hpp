#pragma once

#include <string>
#include <string_view>

namespace fabulanos {

// A number as PDF writes it: the shortest decimal that reads back as the same float.
std::string pdf_number(float value);

// The name under which a page's resources hold the font of a slot (see font_slot).
std::string font_resource_name(int slot);

// Writes the text operators of one page's content stream.
class ContentStream {
 public:
  void begin_text();
  void end_text();
  // The next text starts at (x, y), in points from the page's lower left corner.
  void set_text_matrix(float x, float y);
  // Extra width added to every space character.
  void set_word_spacing(float extra);
  void set_font(int slot, float size);
  // Shows UTF-8 text in the font's Windows-1252 encoding; a character it lacks shows "?".
  void show_text(std::string_view text);

  std::string take_text() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace fabulanos
