/*
 * Cleans and measures text for the four styles of a font family. Metrics looks up the data of the
 * family's four fonts and builds one FontWidths for each slot; sanitize and width then pick the
 * slot through font_slot. FontWidths is a table indexed by Windows-1252 byte, so characters beyond
 * ASCII are converted to that byte before the lookup. Text is best sanitized before it is
 * measured, because width merely assumes an advance for a character the font lacks.
 */
#include "pdf_export/font_metrics.hpp"

#include "pdf_export/standard_font_metrics.hpp"
#include "pdf_export/unicode_text.hpp"
#include "pdf_export/windows_1252.hpp"
#include "text/utf8.hpp"

namespace fabulanos {

namespace {

constexpr float cap_ratio_without_data = 0.7f;

// Neither white space nor invisible, and the same byte in Windows-1252: most of any text.
bool is_printable_ascii(char32_t character) { return character > 0x20 && character < 0x7F; }

// Characters some fonts lack, with a look-alike that they are more likely to show.
char32_t fallback_for(char32_t character) {
  // Zero means there is no look-alike; sanitize tests for it before asking the font.
  switch (character) {
    case 0x2022:  // bullet
    case 0x25CF:
      return 0x00B7;  // black circle: middle dot
    case 0x2619:      // reversed rotated floral heart bullet
    case 0x2766:      // floral heart
    case 0x2767:
      return U'*';  // rotated floral heart bullet
    default:
      return 0;
  }
}

std::array<const StandardFontMetrics*, 4> family_font_data(FontFamily family) {
  std::array<const StandardFontMetrics*, 4> data{};
  const auto& names = family_fonts(family);
  for (std::size_t slot = 0; slot < names.size(); ++slot) {
    data[slot] = find_standard_font(names[slot]);
  }
  return data;
}

}  // namespace

// Regular is 0, bold 1, italic 2 and bold italic 3. The name lists in family_fonts follow this
// order and must change together with it.
int font_slot(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

const std::array<std::string_view, 4>& family_fonts(FontFamily family) {
  static constexpr std::array<std::string_view, 4> serif = {"Times-Roman", "Times-Bold", "Times-Italic",
                                                            "Times-BoldItalic"};
  static constexpr std::array<std::string_view, 4> sans = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                                           "Helvetica-BoldOblique"};
  static constexpr std::array<std::string_view, 4> mono = {"Courier", "Courier-Bold", "Courier-Oblique",
                                                           "Courier-BoldOblique"};
  switch (family) {
    case FontFamily::sans:
      return sans;
    case FontFamily::mono:
      return mono;
    case FontFamily::serif:
      break;
  }
  return serif;
}

// The other constructor delegates here first, so bytes for which the font data has no glyph stay
// marked absent.
FontWidths::FontWidths() { advance_by_byte_.fill(absent); }

FontWidths::FontWidths(const StandardFontMetrics& data) : FontWidths() {
  units_per_em_ = data.units_per_em;
  for (const auto& glyph : data.advances) {
    // Glyphs without a Windows-1252 byte are dropped, since text is shown in that encoding and
    // could not reach them.
    if (const auto byte = windows_1252_byte(glyph.character)) {
      advance_by_byte_[*byte] = glyph.advance;
    }
  }
  // The space is set as wide as the period, whatever the font says of the space itself.
  const float period = advance_by_byte_['.'];
  // Without a period the space is a quarter em, 250 at 1000 units per em. This must follow the
  // loop, which would otherwise overwrite it with the font's own space.
  advance_by_byte_[' '] = period != absent ? period : 0.25f * units_per_em_;
}

bool FontWidths::shows_beyond_ascii(char32_t character) const {
  const auto byte = windows_1252_byte(character);
  return byte && advance_by_byte_[*byte] != absent;
}

float FontWidths::advance_beyond_ascii(char32_t character) const {
  if (const auto byte = windows_1252_byte(character); byte && advance_by_byte_[*byte] != absent) {
    return advance_by_byte_[*byte];
  }
  // Half an em, 500 at 1000 units per em, so that text which skipped sanitize still gets a
  // plausible width.
  return 0.5f * units_per_em_;
}

Metrics::Metrics(FontFamily family) : Metrics(family_font_data(family)) {}

Metrics::Metrics(const std::array<const StandardFontMetrics*, 4>& fonts) {
  for (std::size_t slot = 0; slot < fonts.size(); ++slot) {
    // A font without data keeps the default table, in which every byte is absent.
    if (fonts[slot] != nullptr) {
      fonts_[slot] = FontWidths(*fonts[slot]);
    }
  }
  const auto* regular = fonts[0];
  // The regular font's ratio serves all four styles. Testing for a positive height also sends a
  // font that records none to the fixed ratio.
  if (regular != nullptr && regular->cap_height > 0) {
    cap_ratio_ = regular->cap_height / regular->units_per_em;
  } else {
    cap_ratio_ = cap_ratio_without_data;
  }
}

std::string Metrics::sanitize(std::string_view text, bool bold, bool italic) const {
  const auto& font = fonts_[font_slot(bold, italic)];
  std::string out;
  out.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) {
    // A run of printable ASCII that the font shows is kept whole.
    std::size_t run_end = position;
    // Bytes from 0x80 up fail the test, so a run cannot end inside a multi-byte character. A space
    // ends it too and takes the slower path below.
    while (run_end < text.size() && is_printable_ascii(static_cast<unsigned char>(text[run_end])) &&
           font.shows(static_cast<unsigned char>(text[run_end]))) {
      ++run_end;
    }
    if (run_end > position) {
      out.append(text, position, run_end - position);
      position = run_end;
      continue;
    }
    const char32_t character = next_code_point(text, position);
    // White space is tested before the font is asked, so a tab or a line break becomes one space;
    // neighbouring ones are not merged. With a font that has the middle dot, "A", a tab and U+25CF
    // come out as "A", a space and U+00B7.
    if (is_white_space(character)) {
      out += ' ';
    } else if (is_invisible(character)) {
      continue;
    } else if (font.shows(character)) {
      append_utf8(out, character);
    } else if (const char32_t fallback = fallback_for(character); fallback != 0 && font.shows(fallback)) {
      append_utf8(out, fallback);
    } else {
      out += '?';
    }
  }
  return out;
}

float Metrics::width(std::string_view text, bool bold, bool italic, float size) const {
  const auto& font = fonts_[font_slot(bold, italic)];
  float sum = 0;
  for (std::size_t position = 0; position < text.size();) {
    if (const auto byte = static_cast<unsigned char>(text[position]); byte < 0x80) {
      ++position;
      sum += font.advance(byte);
    } else {
      sum += font.advance(next_code_point(text, position));
    }
  }
  // Advances are summed in font units and scaled once: 500 and 250 at 1000 units per em and size
  // 12 give 12 * 0.75 = 9 points. Extra word spacing is not included, so a caller that sets it
  // must add it.
  return size * (sum / font.units_per_em());
}

}  // namespace fabulanos
