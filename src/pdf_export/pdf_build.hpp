#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "pdf_export/pdf_spec.hpp"
#include "pdf_export/stream_deflate.hpp"

namespace fabulanos {

using PdfBytes = std::vector<std::uint8_t>;

struct PdfBuildError {
  std::string message;
};

// Typesets the book: the PDF file's bytes, or the error text when the page has no size. The pages'
// streams are deflated by up to `deflating_threads` side by side; the bytes do not depend on how many.
// Pure: reads no file and keeps nothing between calls. Expects finite numbers, as the
// request decoder admits them. Throws only when the PDF writer itself fails (out of memory).
std::variant<PdfBytes, PdfBuildError> build(const PdfSpec& spec,
                                            std::size_t deflating_threads = default_deflating_threads());

}  // namespace fabulanos
