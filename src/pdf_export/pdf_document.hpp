#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf_export/pdf_spec.hpp"

namespace fabulanos {

// A PDF document of text pages, all of one size, set in the standard fonts of one family
// (referenced, not embedded). Add the pages in order, then save once.
class PdfDocument {
 public:
  // Title and author go into the document information; sizes are in points.
  PdfDocument(std::string_view title, std::string_view author, FontFamily family, float page_width, float page_height);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // A page whose content stream, given deflated (the zlib format), uses the fonts under their font_resource_name.
  void add_page(const std::string& deflated_content);

  // The file's bytes, streams compressed; warnings of the writer are dropped.
  std::vector<std::uint8_t> save();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace fabulanos
