/*
 * Builds PDFs from small book specs and reads the bytes back with qpdf and pdftotext to check page
 * boxes, fonts, metadata, drawing operations and extracted text. Tests usually start from
 * trade_book_spec, change a few fields and call build_checked, which runs its own validity check
 * before the test's assertions. From there the bytes go to ReadBack for the object structure, to
 * page_operations for one page's operators, or to pdf_text for the words. The refusal test calls
 * build directly, because it needs the error that build_checked would report as a failure.
 */
#include "pdf_export/pdf_build.hpp"

#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <regex>
#include <sstream>

#include "needs_under_ci.hpp"
#include "pdf_test_support.hpp"

namespace fabulanos {
namespace {

using testing::block_of;
using testing::build_checked;
using testing::page_operations;
using testing::trade_book_spec;

// qpdf reads the bytes in place, so they live as long as the document.
class ReadBack {
 public:
  // The bytes are moved into the member first and parsed from there, so the pointer handed to qpdf
  // refers to storage this object owns. "book.pdf" only labels the input in qpdf's messages; no
  // file is opened.
  explicit ReadBack(PdfBytes pdf) : pdf_(std::move(pdf)) {
    document_.processMemoryFile("book.pdf", reinterpret_cast<const char*>(pdf_.data()), pdf_.size());
  }
  // The returned handles refer to objects owned by document_, so use them only while this ReadBack
  // is alive. A temporary ReadBack is enough within one expression.
  std::vector<QPDFPageObjectHelper> pages() { return QPDFPageDocumentHelper(document_).getAllPages(); }
  QPDFObjectHandle info() { return document_.getTrailer().getKey("/Info"); }

 private:
  // Declared before document_ so that it is destroyed after it: members go in reverse order, and
  // the document must not outlive its input.
  PdfBytes pdf_;
  QPDF document_;
};

TEST(PdfBuild, RefusesAPageWithoutSize) {
  struct Case {
    const char* name;
    float width;
    float height;
  };
  // Negative zero compares equal to zero, so it has to be refused like the plain zero. Each row
  // spoils one dimension only, which shows that either is enough for a refusal.
  const Case cases[] = {{"zero width", 0, 210}, {"negative height", 148, -1}, {"negative zero width", -0.0f, 210}};
  for (const auto& row : cases) {
    PdfSpec spec = trade_book_spec();
    spec.page.width_mm = row.width;
    spec.page.height_mm = row.height;
    const auto result = build(spec);
    ASSERT_TRUE(std::holds_alternative<PdfBuildError>(result)) << row.name;
    EXPECT_EQ(std::get<PdfBuildError>(result).message, "página sem dimensão") << row.name;
  }
}

TEST(PdfBuild, AcceptsMarginsThatLeaveNoContentBox) {
  // On the 152.4 mm page these margins leave 152.4 + 5 - 200 = -42.6 mm of width. The build must
  // still succeed and put the block on a single page, since only the page's own size is grounds
  // for refusal here.
  PdfSpec spec = trade_book_spec();
  spec.page.margin_inner_mm = -5;
  spec.page.margin_outer_mm = 200;
  spec.blocks = {block_of(BlockStyle::body, "texto")};
  EXPECT_EQ(ReadBack(build_checked(spec)).pages().size(), 1u);
}

TEST(PdfBuild, WritesOneEmptyPageForABookWithoutBlocks) {
  PdfSpec spec = trade_book_spec();
  // Both page furniture options are on to show that a book without blocks gets neither: its one
  // page holds just an empty text object.
  spec.page_numbers = true;
  spec.running_head = "Livro";
  const PdfBytes pdf = build_checked(spec);

  ReadBack book(pdf);
  auto pages = book.pages();
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::string> empty_text = {"BT", "ET"};
  EXPECT_EQ(page_operations(pdf, 0), empty_text);
  auto page = pages[0].getObjectHandle();
  for (const char* box : {"/MediaBox", "/TrimBox", "/CropBox"}) {
    auto rectangle = page.getKey(box).getArrayAsVector();
    ASSERT_EQ(rectangle.size(), 4u) << box;
    EXPECT_EQ(rectangle[0].getNumericValue(), 0) << box;
    EXPECT_EQ(rectangle[1].getNumericValue(), 0) << box;
    // 152.4 mm / 25.4 × 72 = 432 points and 228.6 mm / 25.4 × 72 = 648 points. The tolerance
    // absorbs float rounding in the conversion from millimetres.
    EXPECT_NEAR(rectangle[2].getNumericValue(), 432, 1e-3) << box;
    EXPECT_NEAR(rectangle[3].getNumericValue(), 648, 1e-3) << box;
  }
}

TEST(PdfBuild, ReferencesTheFamilysStandardFontsWithoutEmbeddingThem) {
  struct Case {
    FontFamily family;
    // Listed in the order of the resource keys /F1 to /F4: regular, bold, italic, bold italic. The
    // comparison below is ordered, so renumbering the keys breaks it.
    std::vector<std::string> base_fonts;
  };
  const Case cases[] = {
      {FontFamily::serif, {"/Times-Roman", "/Times-Bold", "/Times-Italic", "/Times-BoldItalic"}},
      {FontFamily::sans, {"/Helvetica", "/Helvetica-Bold", "/Helvetica-Oblique", "/Helvetica-BoldOblique"}},
      {FontFamily::mono, {"/Courier", "/Courier-Bold", "/Courier-Oblique", "/Courier-BoldOblique"}},
  };
  for (const auto& row : cases) {
    PdfSpec spec = trade_book_spec();
    spec.family = row.family;
    ReadBack book(build_checked(spec));
    auto fonts = book.pages()[0].getObjectHandle().getKey("/Resources").getKey("/Font");
    std::vector<std::string> base_fonts;
    for (const auto& key : {"/F1", "/F2", "/F3", "/F4"}) {
      auto font = fonts.getKey(key);
      base_fonts.push_back(font.getKey("/BaseFont").getName());
      EXPECT_EQ(font.getKey("/Subtype").getName(), "/Type1") << key;
      EXPECT_EQ(font.getKey("/Encoding").getName(), "/WinAnsiEncoding") << key;
      // A font descriptor is where an embedded font program would hang, so its absence shows that
      // the font is referenced by name only.
      EXPECT_FALSE(font.hasKey("/FontDescriptor")) << key;
    }
    EXPECT_EQ(base_fonts, row.base_fonts);
  }
}

TEST(PdfBuild, WritesTitleAndAuthorAsTextStrings) {
  PdfSpec spec = trade_book_spec();
  spec.title = "Ação — Título";
  spec.author = "Ana Lima";
  ReadBack book(build_checked(spec));
  auto info = book.info();
  EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Ação — Título");
  // FE FF is the byte order mark of a UTF-16BE text string, expected here because the title has
  // accents and a dash. The plain ASCII author is stored byte for byte, without a mark.
  EXPECT_EQ(info.getKey("/Title").getStringValue().substr(0, 2), "\xFE\xFF");
  EXPECT_EQ(info.getKey("/Author").getStringValue(), "Ana Lima");

  spec.author.clear();
  EXPECT_EQ(ReadBack(build_checked(spec)).info().getKey("/Author").getStringValue(), "");
}

TEST(PdfBuild, GoldenSmallBook) {
  PdfSpec spec = trade_book_spec();
  spec.running_head = "Fábulas";
  spec.page_numbers = true;
  // The trailing space falls at the line break and is absent from the expected first line, while
  // the leading space of the last span sits inside its line and is kept.
  Block opening = block_of(BlockStyle::body, "Era uma vez, numa terra distante, um menino que conversava com os ");
  opening.spans.push_back({"pássaros", false, true});
  opening.spans.push_back({" todas as manhãs."});
  Block end = block_of(BlockStyle::body, "Fim.");
  end.page_break_before = true;
  spec.blocks = {block_of(BlockStyle::heading1, "Capítulo Um"), opening, end};
  // A baseline lies one type size below the top of its line. The heading's is 591.3071 - 29.92 -
  // 18.7 = 542.687. The body line starts 28.05 + 16.83 below the heading's top, so its baseline is
  // 561.387 - 44.88 - 11 = 505.507, and the next is 11 × 1.5 = 16.5 lower. The justified line has
  // eleven gaps, each widened by 2.2517 points, which takes up about 24.8 points of slack.
  const PdfBytes pdf = build_checked(spec);

  // Page 1 opens the chapter: number, no running head. The heading (18.7 points) starts
  // 1.6 × 18.7 below the top of the content box (591.3071) and is centred; the body follows
  // its 1.5 × 18.7 line and 0.9 × 18.7 space after, its first line justified, its last ragged.
  const std::vector<std::string> first_page = {
      "BT",
      "1 0 0 1 169.9825 542.68713 Tm",
      "0 Tw",
      "/Times-Bold 18.7 Tf",
      "[(Capítulo Um)] TJ",
      "1 0 0 1 56.692917 505.50714 Tm",
      "2.2517061 Tw",
      "/Times-Roman 11 Tf",
      "[(Era uma vez, numa terra distante, um menino que conversava com os)] TJ",
      "1 0 0 1 56.692917 489.00714 Tm",
      "0 Tw",
      "/Times-Italic 11 Tf",
      "[(pássaros)] TJ",
      "/Times-Roman 11 Tf",
      "[( todas as manhãs.)] TJ",
      "1 0 0 1 219.4693 28.346458 Tm",
      "0 Tw",
      "/Times-Roman 8.8 Tf",
      "[(1)] TJ",
      "ET",
  };
  // Page 2 has the outer margin on the left, the number and the italic running head.
  const std::vector<std::string> second_page = {
      "BT",
      "1 0 0 1 45.354332 580.3071 Tm",
      "0 Tw",
      "/Times-Roman 11 Tf",
      "[(Fim.)] TJ",
      "1 0 0 1 208.1307 28.346458 Tm",
      "0 Tw",
      "/Times-Roman 8.8 Tf",
      "[(2)] TJ",
      "1 0 0 1 195.9075 610.85364 Tm",
      "0 Tw",
      "/Times-Italic 8.8 Tf",
      "[(Fábulas)] TJ",
      "ET",
  };
  // The page number is centred in the content box, not on the sheet. On page 1 the box runs from
  // 56.693 to 386.646, centre 221.669, and the digit is 4.4 points wide at 8.8 points, giving x =
  // 219.469. Mirrored margins move the centre to 210.331 on page 2.
  EXPECT_EQ(page_operations(pdf, 0), first_page);
  EXPECT_EQ(page_operations(pdf, 1), second_page);
}

// The bytes without the file identifier, which the PDF writer makes anew for every file.
std::string without_identifier(const PdfBytes& pdf) {
  const std::string text(pdf.begin(), pdf.end());
  return std::regex_replace(text, std::regex(R"(/ID \[<[0-9a-f]+><[0-9a-f]+>\])"), "/ID []");
}

TEST(PdfBuild, DeflatesEachPageStreamOnceAndWritesTheSameBytesForAnyThreadCount) {
  PdfSpec spec = trade_book_spec();
  spec.page_numbers = true;
  for (int chapter = 1; chapter <= 6; ++chapter) {
    Block heading = block_of(BlockStyle::heading1, "Capítulo " + std::to_string(chapter));
    heading.page_break_before = true;
    spec.blocks.push_back(heading);
    // Chapters grow from 5 to 30 paragraphs, so the page streams handed to the threads differ in
    // number and length from chapter to chapter.
    for (int paragraph = 0; paragraph < 5 * chapter; ++paragraph) {
      spec.blocks.push_back(block_of(BlockStyle::body,
                                     "A maré subiu devagar sobre as pedras da praia, e ninguém "
                                     "reparou no barco que chegava sem vela nem remos."));
    }
  }
  const PdfBytes alone = build_checked(spec, 1);
  const std::string expected = without_identifier(alone);
  // Guards the pattern itself: if the writer's identifier stopped matching, nothing would be
  // removed and the comparisons below would fail for a misleading reason.
  ASSERT_NE(expected, std::string(alone.begin(), alone.end())) << "an identifier was found";
  for (const std::size_t threads : {2u, 3u, 16u}) {
    EXPECT_EQ(without_identifier(build_checked(spec, threads)), expected) << threads << " threads";
  }

  ReadBack book(alone);
  auto pages = book.pages();
  ASSERT_GT(pages.size(), 6u);
  for (std::size_t index = 0; index < pages.size(); ++index) {
    auto contents = pages[index].getObjectHandle().getKey("/Contents");
    ASSERT_TRUE(contents.isStream()) << index;
    auto filter = contents.getDict().getKey("/Filter");
    // A single name, not an array, means one filter stage. Decoding that stage must then give
    // readable operators from BT to ET; a stream deflated twice would still be compressed here.
    ASSERT_TRUE(filter.isName()) << index;
    EXPECT_EQ(filter.getName(), "/FlateDecode") << index;
    const auto data = contents.getStreamData(qpdf_dl_generalized);
    const std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    EXPECT_EQ(text.substr(0, 3), "BT\n") << index;
    EXPECT_EQ(text.substr(text.size() - 3), "ET\n") << index;
  }
}

// Splits on any white space, including the form feeds pdftotext puts between pages, so line and
// page breaks don't affect a comparison.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    words.push_back(word);
  }
  return words;
}

TEST(PdfBuild, ReadsBackAsItsWordsInReadingOrder) {
  const std::string paragraphs[] = {
      "Naquela manhã de inverno, Conceição abriu a janela e viu o mar coberto de névoa.",
      "“Você não vem?” — perguntou o irmão, já à porta, com a mochila às costas e o pão na mão.",
      "Ela hesitou: o coração batia depressa, e a razão dizia que não; mas o pé já estava na soleira.",
      "Fé, esperança & caridade — três palavras que a avó repetia, sempre com um sorriso… e um suspiro.",
  };
  // Page numbers and a running head stay unset, because their words would be extracted too and are
  // not in the expected text.
  PdfSpec spec = trade_book_spec();
  spec.blocks.push_back(block_of(BlockStyle::heading1, "Capítulo Três"));
  std::string expected = "Capítulo Três";
  for (int copy = 0; copy < 12; ++copy) {
    for (const auto& paragraph : paragraphs) {
      Block block = block_of(BlockStyle::body, paragraph);
      block.indent = true;
      spec.blocks.push_back(block);
      expected += " " + paragraph;
    }
  }
  const PdfBytes pdf = build_checked(spec);
  ASSERT_GT(ReadBack(pdf).pages().size(), 1u);

  const auto text = testing::pdf_text(pdf);
  // The text is empty when pdftotext is not installed, so this has to stand before the
  // dereference.
  FABULANOS_NEEDS(text, "pdftotext");
  EXPECT_EQ(words_of(*text), words_of(expected));
}

TEST(PdfBuild, ReadsBackRunsAsTheTextTheyMake) {
  struct Case {
    const char* name;
    std::vector<Span> spans;
    std::string expected;
  };
  // Comparison is by words, so what counts is whether a gap appears at a run boundary: "pala" and
  // "vra" must join even though the font changes between them. Invisible characters vanish without
  // leaving a space, and a character the fonts lack becomes one "?" per code point, as with the
  // four-byte emoji.
  const Case cases[] = {
      {"an italic word before a period", {{"lanterna "}, {"acesa", false, true}, {"."}}, "lanterna acesa."},
      {"a mention before a comma", {{"Tomé Arraia"}, {", de pé"}}, "Tomé Arraia, de pé"},
      {"a word whose first letters are bold", {{"uma "}, {"pala", true}, {"vra"}}, "uma palavra"},
      {"white space at a run's edge", {{"antes"}, {" depois"}}, "antes depois"},
      {"invisible characters",
       {{"zero\u200Bwidth\u200C join\u200Ders\u2060 \uFEFFbom soft\u00ADhyphen \x01\x1F\u007F\u0085bell"}},
       "zerowidth joiners bom softhyphen bell"},
      {"characters the fonts lack", {{"a\uFFFDb c\u4E2Dd e\U0001F600f"}}, "a?b c?d e?f"},
  };
  for (const auto& row : cases) {
    PdfSpec spec = trade_book_spec();
    Block block;
    block.spans = row.spans;
    spec.blocks = {block};
    const auto text = testing::pdf_text(build_checked(spec));
    FABULANOS_NEEDS(text, "pdftotext");
    EXPECT_EQ(words_of(*text), words_of(row.expected)) << row.name;
  }
}

}  // namespace
}  // namespace fabulanos
