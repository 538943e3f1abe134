#include "pdf_export/pdf_build.hpp"

#include "pdf_export/font_metrics.hpp"
#include "pdf_export/layout.hpp"
#include "pdf_export/page_drawing.hpp"
#include "pdf_export/pdf_document.hpp"
#include "pdf_export/stream_deflate.hpp"

namespace fabulanos {

std::variant<PdfBytes, PdfBuildError> build(const PdfSpec& spec, std::size_t deflating_threads) {
  if (!(spec.page.width_mm > 0) || !(spec.page.height_mm > 0)) {
    return PdfBuildError{"página sem dimensão"};
  }
  const Metrics metrics(spec.family);
  std::vector<Page> pages = lay_out_pages(spec, metrics);

  const PaperGeometry paper{spec.page.width_mm * points_per_mm, spec.page.height_mm * points_per_mm,
                            spec.page.margin_top_mm * points_per_mm};
  std::vector<std::string> contents(pages.size());
  for (std::size_t index = 0; index < pages.size(); ++index) {
    contents[index] = draw_page(index, pages[index], spec, paper, metrics);
    pages[index] = Page{};  // drawn pages are not needed again
  }
  PdfDocument document(spec.title, spec.author, spec.family, paper.page_width, paper.page_height);
  for (const std::string& deflated : deflate_each(std::move(contents), deflating_threads)) {
    document.add_page(deflated);
  }
  return document.save();
}

}  // namespace fabulanos
