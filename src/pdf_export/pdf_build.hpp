#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "pdf_export/pdf_spec.hpp"

namespace fabulanos {

using PdfBytes = std::vector<std::uint8_t>;

struct PdfBuildError {
  std::string message;
};

// Typesets the book: the PDF file's bytes, or the error text when the page has no size.
// Pure: reads no file and keeps nothing between calls. Expects finite numbers, as the
// request decoder admits them. Throws only when the PDF writer itself fails (out of memory).
std::variant<PdfBytes, PdfBuildError> build(const PdfSpec& spec);

}  // namespace fabulanos
