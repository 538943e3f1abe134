#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pdf_export/pdf_spec.hpp"

namespace fabulanos {

struct StandardFontMetrics;

// A text is set in one of its family's four fonts; the slot is bold + 2 × italic.
int font_slot(bool bold, bool italic);

// The family's standard PDF fonts in slot order: regular, bold, italic, bold italic.
const std::array<std::string_view, 4>& family_fonts(FontFamily family);

// What is known of one font: the advance of every character it can show.
class FontWidths {
 public:
  // Without data the font shows nothing and every character is half an em wide.
  FontWidths();
  explicit FontWidths(const StandardFontMetrics& data);

  float units_per_em() const { return units_per_em_; }
  // ASCII is its own Windows-1252 byte: looked up here, as it is most of any text.
  bool shows(char32_t character) const {
    return character < 0x80 ? advance_by_byte_[character] != absent : shows_beyond_ascii(character);
  }
  // The character's advance in design units; half an em for one the font cannot show.
  float advance(char32_t character) const {
    return character < 0x80 && advance_by_byte_[character] != absent ? advance_by_byte_[character]
                                                                     : advance_beyond_ascii(character);
  }

 private:
  bool shows_beyond_ascii(char32_t character) const;
  float advance_beyond_ascii(char32_t character) const;

  static constexpr float absent = -1;
  float units_per_em_ = 1000;
  std::array<float, 256> advance_by_byte_;  // indexed by the Windows-1252 byte
};

// Measures and sanitises text in the four fonts of one family. Immutable once made.
class Metrics {
 public:
  explicit Metrics(FontFamily family);
  // From font data in slot order; a null entry stands for a font whose data is missing.
  explicit Metrics(const std::array<const StandardFontMetrics*, 4>& fonts);

  // White space becomes a space, an invisible character is dropped, and a character the font
  // cannot show becomes its fallback or "?"; every other character stays.
  std::string sanitize(std::string_view text, bool bold, bool italic) const;

  // The width in points of an already sanitised text at the given size.
  float width(std::string_view text, bool bold, bool italic, float size) const;

  // Capital height of the regular font over its em; sizes drop capitals.
  float cap_ratio() const { return cap_ratio_; }

 private:
  std::array<FontWidths, 4> fonts_;
  float cap_ratio_ = 0.7f;
};

}  // namespace fabulanos
