/*
 * Turns one laid-out page into PDF text operators. The layout measures y downward from the top
 * margin while PDF counts upward from the paper's lower edge, so lines and drop capitals are
 * flipped against `top`. Matrix, word spacing and font persist between texts, so each item sets
 * them before it shows anything.
 */
#include "pdf_export/page_drawing.hpp"

#include <algorithm>

#include "pdf_export/content_stream.hpp"
#include "pdf_export/font_metrics.hpp"

namespace fabulanos {

namespace {

constexpr float furniture_scale = 0.8f;  // of the book's base size

std::size_t space_count(const Placed& line) {
  std::size_t spaces = 0;
  for (const Piece& piece : line.pieces) {
    // Pieces store ordinary spaces, and PDF word spacing widens just character code 32, so this
    // count matches what gets stretched.
    spaces += static_cast<std::size_t>(std::count(piece.text.begin(), piece.text.end(), ' '));
  }
  return spaces;
}

// Justified lines other than a block's last stretch their spaces to fill the line.
float word_spacing(const Placed& line, float slack, std::size_t spaces) {
  // Without spaces the division would be by zero; an overfull line keeps its natural spacing. A
  // slack of 12 points over 4 spaces widens each by 3.
  if (line.align == Align::justify && spaces > 0 && !line.last && slack > 0) {
    return slack / static_cast<float>(spaces);
  }
  return 0;
}

}  // namespace

std::string draw_page(std::size_t index, const Page& page, const PdfSpec& spec, const PaperGeometry& paper,
                      const Metrics& metrics) {
  const PageSpec& margins = spec.page;
  // Index 0 prints as page 1, a right-hand page, so even indexes have the binding margin at the
  // left.
  const float left = (index % 2 == 0 ? margins.margin_inner_mm : margins.margin_outer_mm) * points_per_mm;
  const float content_width = paper.page_width - (margins.margin_inner_mm + margins.margin_outer_mm) * points_per_mm;
  const float top = paper.page_height - paper.top_margin;

  ContentStream out;
  out.begin_text();
  for (const auto& [line, y] : page.lines) {
    const float slack = line.avail - line.width;
    const std::size_t spaces = space_count(line);
    const float offset = line.align == Align::centre ? std::max(slack, 0.0f) * 0.5f : 0;
    // `y` is the line's top; subtracting the size gives the baseline. With `top` 750, y 100 and
    // size 10 it lies at 640.
    out.set_text_matrix(line.x + left + offset, top - y - line.size);
    out.set_word_spacing(word_spacing(line, slack, spaces));
    for (const Piece& piece : line.pieces) {
      out.set_font(font_slot(piece.bold, piece.italic), line.size);
      out.show_text(piece.text);
    }
  }
  for (const PlacedDropCap& cap : page.drop_caps) {
    // The layout already added the text size to `cap.y`, so it is a baseline and nothing more is
    // subtracted.
    out.set_text_matrix(cap.x + left, top - cap.y);
    out.set_word_spacing(0);
    out.set_font(font_slot(false, false), cap.size);
    out.show_text(cap.text);
  }
  if (!page.bare_only) {
    const float size = furniture_scale * spec.size_pt;
    if (spec.page_numbers) {
      const std::string number = std::to_string(index + 1);
      const float width = metrics.width(number, false, false, size);
      out.set_text_matrix((content_width - width) * 0.5f + left, margins.margin_bottom_mm * points_per_mm * 0.5f);
      out.set_word_spacing(0);
      out.set_font(font_slot(false, false), size);
      out.show_text(number);
    }
    if (!spec.running_head.empty() && !page.opens_chapter) {
      // Sanitized before measuring, so that the centring uses the width of the text really shown.
      const std::string head = metrics.sanitize(spec.running_head, false, true);
      const float width = metrics.width(head, false, true, size);
      out.set_text_matrix(left + (content_width - width) * 0.5f, paper.page_height - paper.top_margin * 0.5f - size);
      out.set_word_spacing(0);
      out.set_font(font_slot(false, true), size);
      out.show_text(head);
    }
  }
  out.end_text();
  return out.take_text();
}

}  // namespace fabulanos
