#pragma once

#include <span>
#include <string_view>

namespace fabulanos {

// Metrics of the twelve standard PDF text fonts, compiled in from metric-compatible AFM
// files at build time (tools/pdf_font_metrics). Only the characters of the Windows-1252
// repertoire are recorded: those are the characters a standard font can show.

struct GlyphAdvance {
  char32_t character;
  float advance;  // design units
};

struct StandardFontMetrics {
  std::string_view name;  // the PDF base font name, e.g. "Times-Roman"
  float units_per_em;
  float cap_height;  // design units; 0 when the data records none
  std::span<const GlyphAdvance> advances;
};

// In the order the build lists them.
std::span<const StandardFontMetrics> standard_text_fonts();

// The font of that base name, or null when the table has none.
const StandardFontMetrics* find_standard_font(std::string_view name);

}  // namespace fabulanos
