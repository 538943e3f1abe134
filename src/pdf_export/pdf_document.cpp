/*
 * Builds the PDF in memory with qpdf. The constructor prepares what the pages share (document
 * information, font resources and page box), `add_page` appends page objects that refer to it, and
 * `save` serialises the whole. Page streams pass through without being parsed, so their font names
 * must agree with the resources made here.
 */
#include "pdf_export/pdf_document.hpp"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include "pdf_export/content_stream.hpp"
#include "pdf_export/font_metrics.hpp"

namespace fabulanos {

namespace {

// A PDF text string: plain when ASCII, else UTF-16 with a byte-order mark.
QPDFObjectHandle text_string(std::string_view utf8) {
  std::string ascii;
  // The conversion returns false when a character had no ASCII form, and its substituted text is
  // then dropped.
  if (QUtil::utf8_to_ascii(std::string(utf8), ascii)) {
    return QPDFObjectHandle::newString(ascii);
  }
  return QPDFObjectHandle::newString(QUtil::utf8_to_utf16(std::string(utf8)));
}

QPDFObjectHandle standard_font(std::string_view base_font) {
  std::string name = "/";
  name += base_font;
  // No widths or font file are given: readers supply the standard fonts themselves. The encoding
  // makes them read the bytes of shown text as Windows-1252.
  return QPDFObjectHandle::newDictionary({
      {"/Type", QPDFObjectHandle::newName("/Font")},
      {"/Subtype", QPDFObjectHandle::newName("/Type1")},
      {"/BaseFont", QPDFObjectHandle::newName(name)},
      {"/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding")},
  });
}

}  // namespace

// Keeps qpdf's types out of the header. `pdf` is declared first, so it is destroyed after the
// handles to its objects.
struct PdfDocument::State {
  QPDF pdf;
  QPDFObjectHandle resources;
  QPDFObjectHandle page_box;
};

PdfDocument::PdfDocument(std::string_view title, std::string_view author, FontFamily family, float page_width,
                         float page_height)
    : state_(std::make_unique<State>()) {
  QPDF& pdf = state_->pdf;
  pdf.emptyPDF();
  pdf.setSuppressWarnings(true);

  pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(QPDFObjectHandle::newDictionary({
                                           {"/Title", text_string(title)},
                                           {"/Author", text_string(author)},
                                       })));

  auto fonts = QPDFObjectHandle::newDictionary();
  const auto& names = family_fonts(family);
  for (std::size_t slot = 0; slot < names.size(); ++slot) {
    // Page streams choose a font by slot, so the order of `family_fonts` must match the numbering
    // of `font_slot`.
    fonts.replaceKey(font_resource_name(static_cast<int>(slot)), pdf.makeIndirectObject(standard_font(names[slot])));
  }
  state_->resources = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary({{"/Font", fonts}}));
  // The origin is the lower left corner, which the positions computed by `draw_page` rely on.
  state_->page_box = QPDFObjectHandle::newArray({
      QPDFObjectHandle::newInteger(0),
      QPDFObjectHandle::newInteger(0),
      QPDFObjectHandle::newReal(pdf_number(page_width)),
      QPDFObjectHandle::newReal(pdf_number(page_height)),
  });
}

// Defined here because destroying the `unique_ptr` needs the complete `State`.
PdfDocument::~PdfDocument() = default;

void PdfDocument::add_page(const std::string& deflated_content) {
  QPDF& pdf = state_->pdf;
  auto contents = QPDFObjectHandle::newStream(&pdf);
  // Only declares the data as deflated, with no decode parameters; nothing here checks it, so raw
  // text would give an unreadable page.
  contents.replaceStreamData(deflated_content, QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
  auto page = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary({
      {"/Type", QPDFObjectHandle::newName("/Page")},
      {"/MediaBox", state_->page_box},
      {"/TrimBox", state_->page_box},
      {"/CropBox", state_->page_box},
      {"/Resources", state_->resources},
      {"/Contents", contents},
  }));
  // False appends after the existing pages, so call order is page order.
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
}

std::vector<std::uint8_t> PdfDocument::save() {
  QPDFWriter writer(state_->pdf);
  writer.setOutputMemory();
  // The page streams come deflated: written as they are, neither decoded nor deflated again.
  writer.setCompressStreams(true);
  writer.setDecodeLevel(qpdf_dl_none);
  writer.write();
  const auto buffer = writer.getBufferSharedPointer();
  const auto* data = buffer->getBuffer();
  // Copied because the writer's buffer is released when this function returns.
  return std::vector<std::uint8_t>(data, data + buffer->getSize());
}

}  // namespace fabulanos
