/*
 * Looks a font up by exact, case-sensitive name, scanning the table from its start.
 */
#include "pdf_export/standard_font_metrics.hpp"

namespace fabulanos {

const StandardFontMetrics* find_standard_font(std::string_view name) {
  for (const auto& font : standard_text_fonts()) {
    if (font.name == name) {
      return &font;
    }
  }
  return nullptr;
}

}  // namespace fabulanos
