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
  const PaperGeometry paper{spec.page.width_mm * points_per_mm, spec.page.height_mm * points_per_mm,
                            spec.page.margin_top_mm * points_per_mm};
  // Each page is drawn as soon as it is laid out, and deflated on other threads while the next is laid out.
  StreamDeflater deflater(deflating_threads);
  std::size_t index = 0;
  lay_out_pages(spec, metrics, [&](const Page& page) { deflater.add(draw_page(index++, page, spec, paper, metrics)); });

  PdfDocument document(spec.title, spec.author, spec.family, paper.page_width, paper.page_height);
  for (const std::string& deflated : deflater.finish()) {
    document.add_page(deflated);
  }
  return document.save();
}

}  // namespace fabulanos
