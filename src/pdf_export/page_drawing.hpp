#pragma once

#include <cstddef>
#include <string>

#include "pdf_export/layout.hpp"
#include "pdf_export/pdf_spec.hpp"

namespace fabulanos {

class Metrics;

// Shared by every page of a document, in points.
struct PaperGeometry {
  float page_width;
  float page_height;
  float top_margin;
};

// Sets the page of index `index` (from 0) on paper: mirrors the margins by page parity,
// justifies and centres its lines, sets its drop capitals and adds page number and running
// head. Returns the page's content stream: one text object, nothing else.
std::string draw_page(std::size_t index, const Page& page, const PdfSpec& spec, const PaperGeometry& paper,
                      const Metrics& metrics);

}  // namespace fabulanos
