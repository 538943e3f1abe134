/*
 * Checks the PDF text operators that draw one laid-out page. The tests build a Page by hand with
 * chosen widths, so no layout runs first, and draw turns it into a list of operations, one string
 * each. Most tests look up single operators in that list, while a few compare a whole run of them.
 * The order matters to the lookups: the page's lines come first, then its drop capitals, the page
 * number and the running head.
 */
#include "pdf_export/page_drawing.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "pdf_export/font_metrics.hpp"
#include "pdf_test_support.hpp"

namespace fabulanos {
namespace {

using testing::operations_of;

// Number and running head are both switched on, so a test that expects neither shows that the page
// itself held them back.
const PdfSpec trade = [] {
  PdfSpec spec = testing::trade_book_spec();
  spec.page_numbers = true;
  spec.running_head = "Livro";
  return spec;
}();

PaperGeometry paper_of(const PdfSpec& spec) {
  return {spec.page.width_mm * points_per_mm, spec.page.height_mm * points_per_mm,
          spec.page.margin_top_mm * points_per_mm};
}

Placed line_of(std::vector<Piece> pieces, Align align, float width, float avail, bool last = false, float x = 0) {
  // The braces fill Placed in the order of its members, which is not the order of the parameters:
  // x comes before avail, and last before align. The size is fixed at 11, and the width is taken
  // as given, not measured from the pieces.
  return Placed{std::move(pieces), width, x, avail, 11, last, align};
}

Page page_with(Placed line, float y = 0) {
  Page page;
  page.lines.push_back({std::move(line), y});
  // A bare page gets neither number nor running head, so the mark is cleared here for an ordinary
  // page.
  page.bare_only = false;
  return page;
}

std::vector<std::string> draw(std::size_t index, const Page& page, const PdfSpec& spec = trade) {
  return operations_of(draw_page(index, page, spec, paper_of(spec), Metrics(spec.family)));
}

// The operands of the first operation after `skip` others that ends with the operator.
std::vector<float> operands_of(const std::vector<std::string>& operations, const std::string& op,
                               std::size_t skip = 0) {
  for (const auto& operation : operations) {
    // skip counts down only on operations that match, because the tests before it must hold first.
    // With skip 2 and "Tm" the third text matrix is returned.
    if (operation.size() > op.size() && operation.ends_with(" " + op) && skip-- == 0) {
      std::istringstream in(operation);
      std::vector<float> numbers;
      float number = 0;
      // Reading stops at the first thing that is not a number, which is the operator itself. When
      // nothing matches, the result is empty, so callers can check its size before they index it.
      while (in >> number) {
        numbers.push_back(number);
      }
      return numbers;
    }
  }
  return {};
}

std::size_t count_of(const std::vector<std::string>& operations, const std::string& operation) {
  return static_cast<std::size_t>(std::count(operations.begin(), operations.end(), operation));
}

TEST(PageDrawing, PutsTheContentBoxOnPaperWithMirroredMargins) {
  const Page page = page_with(line_of({{"Texto", 25, false, false}}, Align::left, 25, 300));
  const float number_width = Metrics(FontFamily::serif).width("1", false, false, 8.8f);
  const float head_width = Metrics(FontFamily::serif).width("Livro", false, true, 8.8f);
  struct Case {
    const char* name;
    std::size_t index;
    std::size_t tm;  // which text matrix: line, page number, running head
    float x;
    float y;
  };
  // The 20 mm inner margin lies left on odd pages (index 0) and the 16 mm outer one on even pages,
  // giving 56.69 and 45.35 points. The line's baseline is its 11 point size below the content top:
  // 591.31 - 11 = 580.31. Number and head are centred on the column, not on the paper.
  const Case cases[] = {
      {"odd page line", 0, 0, 56.69291f, 580.30713f},
      {"even page line", 1, 0, 45.35433f, 580.30713f},
      {"page number", 0, 1, (329.95276f - number_width) * 0.5f + 56.69291f, 28.346458f},
      {"running head", 1, 2, 45.35433f + (329.95276f - head_width) * 0.5f, 610.85364f},
  };
  for (const auto& row : cases) {
    const auto operations = draw(row.index, page);
    const auto matrix = operands_of(operations, "Tm", row.tm);
    // The last two of the six operands are the x and y position.
    ASSERT_EQ(matrix.size(), 6u) << row.name;
    EXPECT_NEAR(matrix[4], row.x, 1e-4) << row.name;
    EXPECT_NEAR(matrix[5], row.y, 1e-4) << row.name;
  }
  EXPECT_EQ(count_of(draw(0, page), "/F3 8.8 Tf"), 1u) << "the running head is set in the italic font";
}

TEST(PageDrawing, StretchesOnlyTheSpacesOfJustifiedLinesThatAreNotLast) {
  struct Case {
    const char* name;
    Align align;
    float width;
    bool last;
    std::vector<Piece> pieces;
    float word_spacing;
  };
  // Five spaces in the first piece and four in the second: the spare room is shared over the whole
  // line, (300 - 282) / 9 = 2 points each. A single word has no space to divide by, and a line of
  // 310 must not get a negative value.
  const std::vector<Piece> nine_spaces = {{"a b c d e f", 0, false, false}, {" g h i j", 0, false, true}};
  const Case cases[] = {
      {"justified", Align::justify, 282, false, nine_spaces, 2},
      {"justified last line", Align::justify, 282, true, nine_spaces, 0},
      {"justified single word", Align::justify, 100, false, {{"palavra", 0, false, false}}, 0},
      {"justified line wider than its room", Align::justify, 310, false, nine_spaces, 0},
      {"left aligned", Align::left, 282, false, nine_spaces, 0},
      {"centred", Align::centre, 282, false, nine_spaces, 0},
  };
  for (const auto& row : cases) {
    const auto operations = draw(0, page_with(line_of(row.pieces, row.align, row.width, 300, row.last)));
    const auto spacing = operands_of(operations, "Tw");
    ASSERT_EQ(spacing.size(), 1u) << row.name;
    EXPECT_FLOAT_EQ(spacing[0], row.word_spacing) << row.name;
  }
}

TEST(PageDrawing, CentresALineButNeverStartsItLeftOfItsEdge) {
  const auto centred = draw(0, page_with(line_of({{"a", 0, false, false}}, Align::centre, 200, 300, false, 10)));
  // Half of the 100 spare points goes to the left, after the line's own x of 10 and the margin. A
  // line of 400 would get -50 here, so its shift is held at zero and it runs over on the right
  // only.
  EXPECT_NEAR(operands_of(centred, "Tm")[4], 10 + 56.69291f + 50, 1e-4);
  const auto wide = draw(0, page_with(line_of({{"a", 0, false, false}}, Align::centre, 400, 300, false, 10)));
  EXPECT_NEAR(operands_of(wide, "Tm")[4], 10 + 56.69291f, 1e-4);
}

TEST(PageDrawing, SetsEveryTextWithItsOwnPositionSpacingAndFont) {
  Page page = page_with(line_of({{"ra uma vez", 140, true, false}}, Align::justify, 140, 240, false, 60));
  // A drop capital's y is already its baseline, 591.31 - 40 = 551.31, while a line's y is its top
  // and the size still comes off. The line's two spaces share 240 - 140 = 100 points, hence "50
  // Tw". Word spacing stays in force until it is set again, so each later text resets it to 0.
  page.drop_caps.push_back({"E", 55.5f, 0, 40});
  // Left edge 56.692917, top of the content box 591.3071; page number "1" 4.4 wide, running
  // head "Livro" 19.0696 wide in Times-Italic at 8.8, both centred over the 329.95276 column.
  const std::vector<std::string> expected = {
      "BT",
      "1 0 0 1 116.69292 580.3071 Tm",
      "50 Tw",
      "/F2 11 Tf",
      "[(ra uma vez)] TJ",
      "1 0 0 1 56.692917 551.3071 Tm",
      "0 Tw",
      "/F1 55.5 Tf",
      "[(E)] TJ",
      "1 0 0 1 219.4693 28.346458 Tm",
      "0 Tw",
      "/F1 8.8 Tf",
      "[(1)] TJ",
      "1 0 0 1 212.13449 610.85364 Tm",
      "0 Tw",
      "/F3 8.8 Tf",
      "[(Livro)] TJ",
      "ET",
  };
  EXPECT_EQ(draw(0, page), expected);
}

// Upper-cased small capitals can hold letters outside Windows-1252 (µ gives U+039C).
TEST(PageDrawing, SetsAFontForEveryPieceAndEscapesItsText) {
  const auto operations = draw(
      0, page_with(line_of({{"um", 0, false, false}, {" dois", 0, false, true}, {" (três) \\ \u039C", 0, false, false}},
                           Align::left, 0, 300)));
  // The first three operations are BT, the matrix and the word spacing. The next six are a font
  // and a text for each of the three pieces, even where the first font returns.
  const std::vector<std::string> pieces(operations.begin() + 3, operations.begin() + 9);
  // Brackets and backslashes get a backslash, since bare ones would end or alter the PDF string.
  // "ê" becomes the single byte EA, and the Greek capital, which the encoding lacks, becomes a
  // question mark.
  const std::vector<std::string> expected = {
      "/F1 11 Tf", "[(um)] TJ", "/F3 11 Tf", "[( dois)] TJ", "/F1 11 Tf", "[( \\(tr\xEAs\\) \\\\ ?)] TJ",
  };
  EXPECT_EQ(pieces, expected);
}

TEST(PageDrawing, AddsPageNumberAndRunningHeadWhereThePageCarriesThem) {
  struct Case {
    const char* name;
    std::size_t index;
    bool bare_only;
    bool opens_chapter;
    std::string running_head;
    bool page_numbers;
    const char* number;  // shown page number, or null
    const char* head;    // shown running head, or null
  };
  const Case cases[] = {
      {"fifth page", 4, false, false, "Livro", true, "[(5)] TJ", "[(Livro)] TJ"},
      {"chapter opening", 2, false, true, "Livro", true, "[(3)] TJ", nullptr},
      {"front matter", 0, true, false, "Livro", true, nullptr, nullptr},
      {"no running head", 0, false, false, "", true, "[(1)] TJ", nullptr},
      {"no page numbers", 0, false, false, "Livro", false, nullptr, "[(Livro)] TJ"},
      {"head sanitised for the italic font", 0, false, false, "Livro \u25CF Um", false, nullptr,
       "[(Livro \xB7 Um)] TJ"},
  };
  for (const auto& row : cases) {
    PdfSpec spec = trade;
    spec.running_head = row.running_head;
    spec.page_numbers = row.page_numbers;
    Page page = page_with(line_of({{"Texto", 25, false, false}}, Align::left, 25, 300));
    page.bare_only = row.bare_only;
    page.opens_chapter = row.opens_chapter;

    const auto operations = draw(row.index, page, spec);
    // The body line is left-aligned and so writes "0 Tw" too, which makes this a count of all
    // texts on the page. It also catches a number or head that should be absent, where the row
    // holds null.
    const std::size_t expected_texts = 1 + (row.number ? 1 : 0) + (row.head ? 1 : 0);
    EXPECT_EQ(count_of(operations, "0 Tw"), expected_texts) << row.name;
    if (row.number) {
      EXPECT_EQ(count_of(operations, row.number), 1u) << row.name;
    }
    if (row.head) {
      EXPECT_EQ(count_of(operations, row.head), 1u) << row.name;
    }
  }
}

TEST(PageDrawing, APageWithoutLinesHoldsOnlyAnEmptyTextObject) {
  // The spec asks for a number and a head, but a fresh Page counts as bare and gets neither.
  const std::vector<std::string> expected = {"BT", "ET"};
  EXPECT_EQ(draw(3, Page{}), expected);
}

}  // namespace
}  // namespace fabulanos
