#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pdf_export/pdf_build.hpp"
#include "pdf_export/pdf_spec.hpp"

namespace fabulanos::testing {

// 152.4 × 228.6 mm (432 × 648 points), margins top 20, bottom 20, inner 20, outer 16 mm,
// Times at 11 points, line height 1.5, no blocks.
PdfSpec trade_book_spec();

Block block_of(BlockStyle style, std::string text);

// Builds the book, expecting success; every PDF passes `qpdf --check` when the tool is there.
PdfBytes build_checked(const PdfSpec& spec, std::size_t deflating_threads = default_deflating_threads());

// The text pdftotext reads from the PDF, or nothing when the tool is missing.
std::optional<std::string> pdf_text(const PdfBytes& pdf);

// The operations of one page's content stream as read back by qpdf, one per entry, operands
// first ("1 0 0 1 56.692917 580.30713 Tm"); font resources appear as their base font
// ("/Times-Italic 8.8 Tf") and shown text decoded to UTF-8 ("[(Ação)] TJ").
std::vector<std::string> page_operations(const PdfBytes& pdf, int page_index);

// Operations of a content stream as draw_page wrote it.
std::vector<std::string> operations_of(const std::string& content);

}  // namespace fabulanos::testing
