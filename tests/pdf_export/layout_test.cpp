/*
 * Checks how a book's blocks become pages: where lines and pages break, how far blocks stand
 * apart, and how drop capitals, small capitals and indents shift the text. The tests build a
 * PdfSpec, run it through lay_out and compare the pages with numbers worked out by hand or
 * measured with Metrics. They use two scales: the trade page, where whole sentences wrap, and a
 * tiny column of ten lines that makes the page arithmetic exact. Vertical positions count down in
 * points from the top of the text area.
 */
#include "pdf_export/layout.hpp"

#include <gtest/gtest.h>

#include "pdf_export/font_metrics.hpp"
#include "pdf_test_support.hpp"

namespace fabulanos {
namespace {

using testing::block_of;

// Body text at 10 points with a line advance of 15.
PdfSpec ten_point_spec() {
  PdfSpec spec = testing::trade_book_spec();
  spec.size_pt = 10;
  spec.line_height = 1.5f;
  return spec;
}

// A column 56.7 points wide, where every "wwwwww" (43.3 points) takes a line of its own, and
// 10.5 body lines high, so that ten lines fit on a page.
PdfSpec narrow_column_spec() {
  PdfSpec spec = ten_point_spec();
  // The sizes are in millimetres and the margins are zero, so the whole page is text: 20 mm is
  // 56.7 points, and 55.5625 mm is 157.5 points, or 10.5 * 15. The spare half line keeps rounding
  // from deciding whether the tenth line fits.
  spec.page = {20, 55.5625f, 0, 0, 0, 0};
  return spec;
}

Block lines_block(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    // Two words and their space need about 89 points, so in the narrow column count is also the
    // number of lines. On the trade page several words would share a line.
    text += "wwwwww ";
  }
  return block_of(BlockStyle::body, text);
}

// Five justified lines of ten-point Times on the trade page.
const std::string five_lines =
    "Era uma vez um reino distante onde as palavras cresciam nas árvores e os rios corriam cheios de frases "
    "antigas que ninguém mais sabia ler, exceto uma menina curiosa que lia tudo o que encontrava pelo caminho, "
    "das pedras do muro às folhas secas do outono, e guardava cada frase num caderno de capa azul que levava "
    "sempre consigo, até o dia em que o caderno acabou.";

// Takes a pointer to member, so one helper can switch on page_break_before, indent, drop_cap or
// small_caps. The block comes by value and the caller's copy stays as it was.
Block with(bool Block::*flag, Block block) {
  block.*flag = true;
  return block;
}

std::vector<Page> lay_out(const PdfSpec& spec) { return lay_out_pages(spec, Metrics(spec.family)); }

std::string line_text(const Placed& line) {
  std::string text;
  for (const auto& piece : line.pieces) {
    text += piece.text;
  }
  return text;
}

TEST(Layout, WithoutBlocksGivesOneEmptyBarePage) {
  const auto pages = lay_out(ten_point_spec());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].lines.empty());
  EXPECT_TRUE(pages[0].bare_only);
  EXPECT_FALSE(pages[0].opens_chapter);
}

TEST(Layout, BreaksPagesOnlyAfterALine) {
  const auto breaking = &Block::page_break_before;
  PdfSpec spec = ten_point_spec();
  spec.blocks = {with(breaking, block_of(BlockStyle::body, "one")), with(breaking, block_of(BlockStyle::body, "two")),
                 with(breaking, block_of(BlockStyle::body, "three")), with(breaking, Block{})};

  // The first break finds no line before it and is ignored, so four breaks give four pages, not
  // five. The last one still opens a page, though its block has no text for it.
  const auto pages = lay_out(spec);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].lines.size(), 1u);
  EXPECT_EQ(pages[1].lines.size(), 1u);
  EXPECT_EQ(pages[2].lines.size(), 1u);
  EXPECT_TRUE(pages[3].lines.empty());
  EXPECT_TRUE(pages[3].bare_only);
}

struct KeepTogetherCase {
  const char* name;
  std::size_t room;  // whole lines left below the filler
  std::size_t lines;
  std::size_t on_first_page;
};

TEST(Layout, KeepsAtLeastTwoLinesOfASplitBlockOnEachPage) {
  const KeepTogetherCase cases[] = {
      {"one line, room for two", 2, 1, 1},       {"two lines, room for two", 2, 2, 2},
      {"three lines, room for two", 2, 3, 0},    {"four lines, room for two", 2, 4, 2},
      {"three lines, room for three", 3, 3, 3},  {"four lines, room for three", 3, 4, 0},
      {"five lines, room for three", 3, 5, 3},   {"two lines, room for one", 1, 2, 0},
      {"three lines, room for one", 1, 3, 0},    {"one line, no room", 0, 1, 0},
      {"longer than a page flows on", 5, 22, 5},
  };
  for (const auto& row : cases) {
    PdfSpec spec = narrow_column_spec();
    // Ten lines fill a page, so these one-line blocks leave exactly the wanted room. With room for
    // two, a block of four splits 2 + 2, but a block of three would strand its last line and moves
    // whole.
    const std::size_t fillers = 10 - row.room;
    spec.blocks.assign(fillers, block_of(BlockStyle::body, "x"));
    spec.blocks.push_back(lines_block(row.lines));

    const auto pages = lay_out(spec);
    ASSERT_GE(pages.size(), 1u) << row.name;
    // The subtraction is unsigned: a page with fewer lines than fillers gives a huge number and
    // fails the comparison as well.
    EXPECT_EQ(pages[0].lines.size() - fillers, row.on_first_page) << row.name;
    std::size_t placed = 0;
    for (const auto& page : pages) {
      placed += page.lines.size();
      EXPECT_LE(page.lines.size(), 10u) << row.name;
    }
    EXPECT_EQ(placed, fillers + row.lines) << row.name;
    if (pages.size() > 1) {
      EXPECT_EQ(pages[1].lines.front().y, 0) << row.name;
    }
  }
}

TEST(Layout, ABlockMovedToANewPageLeavesItsSpaceBeforeBehind) {
  PdfSpec spec = narrow_column_spec();
  spec.blocks.assign(8, block_of(BlockStyle::body, "x"));
  // Eight fillers end at 120 and the space before a heading2 adds 11.25, leaving 26.25 of 157.5
  // points. Only one 18.75 point line of this wrapping heading would fit, and a lone line may not
  // stay behind.
  Block heading = block_of(BlockStyle::heading2, "ww ww ww ww ww ww ww ww ww");
  spec.blocks.push_back(heading);

  const auto pages = lay_out(spec);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].lines.size(), 8u);
  EXPECT_EQ(pages[1].lines.front().y, 0);
}

TEST(Layout, SpacesATitleFromThePageTopOrFromThePreviousBlock) {
  PdfSpec spec = ten_point_spec();
  spec.blocks = {block_of(BlockStyle::title, "Livro")};
  // At the top of a page a title stands three times its size down, at 63 points. After another
  // block the space is only 0.6 of its size, 12.6 points.
  EXPECT_FLOAT_EQ(lay_out(spec)[0].lines[0].y, 3.0f * 21);

  spec.blocks = {block_of(BlockStyle::body, "texto"), block_of(BlockStyle::title, "Livro")};
  const auto pages = lay_out(spec);
  EXPECT_FLOAT_EQ(pages[0].lines[1].y, 15 + 0.6f * 21);
}

TEST(Layout, ABlockWithoutWordsAddsOnlyItsSpaces) {
  PdfSpec spec = ten_point_spec();
  Block blank;
  blank.style = BlockStyle::heading2;
  blank.spans = {{""}, {" \t "}};
  spec.blocks = {block_of(BlockStyle::body, "a"), blank, block_of(BlockStyle::body, "b")};

  const auto pages = lay_out(spec);
  ASSERT_EQ(pages[0].lines.size(), 2u);
  // Neither span yields a word, so the block sets no line. Its spaces of 0.9 and 0.35 times 12.5
  // points still count and put the second line at 30.625.
  EXPECT_FLOAT_EQ(pages[0].lines[1].y, 15 + (0.9f + 0.35f) * 12.5f);
}

TEST(Layout, GroupsWordsOfOneFontIntoPieces) {
  const Metrics metrics(FontFamily::serif);
  PdfSpec spec = ten_point_spec();
  Block block;
  block.spans = {{"one two"}, {"three", false, true}, {"four"}};
  Block split_word;
  split_word.spans = {{"Hel", true, false}, {"lo"}};
  spec.blocks = {block, split_word};

  const auto pages = lay_out(spec);
  // A change of font starts a new piece, and the space between two words goes with the later one,
  // so " three" has its space in italic.
  const Placed& line = pages[0].lines[0].line;
  ASSERT_EQ(line.pieces.size(), 3u);
  EXPECT_EQ(line.pieces[0].text, "one two");
  EXPECT_EQ(line.pieces[1].text, " three");
  EXPECT_TRUE(line.pieces[1].italic);
  EXPECT_EQ(line.pieces[2].text, " four");
  EXPECT_FLOAT_EQ(line.pieces[1].width, metrics.width(" three", false, true, 10));
  EXPECT_FLOAT_EQ(line.width,
                  metrics.width("one two four", false, false, 10) + metrics.width(" three", false, true, 10));
  EXPECT_TRUE(line.last);
  EXPECT_EQ(line.align, Align::justify);

  const Placed& split = pages[0].lines[1].line;
  ASSERT_EQ(split.pieces.size(), 2u);
  EXPECT_EQ(split.pieces[0].text, "Hel");
  EXPECT_EQ(split.pieces[1].text, " lo");
}

TEST(Layout, AWordWiderThanTheLineTakesALineOfItsOwnAfterTheIndent) {
  PdfSpec spec = narrow_column_spec();
  spec.blocks = {with(&Block::indent, block_of(BlockStyle::body, "wwwwwwwwwwww a"))};

  const auto pages = lay_out(spec);
  ASSERT_EQ(pages[0].lines.size(), 2u);
  // Twelve letters measure about 86.6 points against the 56.7 - 12 = 44.7 left after the indent.
  // The test expects the word whole on the first line, past its room, with no empty line before
  // it.
  const Placed& wide = pages[0].lines[0].line;
  EXPECT_EQ(line_text(wide), "wwwwwwwwwwww");
  EXPECT_FLOAT_EQ(wide.x, 12);
  EXPECT_GT(wide.width, wide.avail);
  EXPECT_EQ(line_text(pages[0].lines[1].line), "a");
  EXPECT_FLOAT_EQ(pages[0].lines[1].line.x, 0);
}

TEST(Layout, SetsADropCapitalBesideTheFirstThreeLines) {
  const Metrics metrics(FontFamily::serif);
  PdfSpec spec = ten_point_spec();
  spec.blocks = {with(&Block::drop_cap, block_of(BlockStyle::body, five_lines))};

  const auto pages = lay_out(spec);
  // The letter's capital height must span three lines: that of a 10 point capital plus two
  // advances of 15. Dividing by cap_ratio turns this height back into a font size.
  const float cap_size = (10 * metrics.cap_ratio() + 2 * 15) / metrics.cap_ratio();
  const float cap_width = metrics.width("E", false, false, cap_size);
  ASSERT_EQ(pages[0].drop_caps.size(), 1u);
  const PlacedDropCap& cap = pages[0].drop_caps[0];
  EXPECT_EQ(cap.text, "E");
  EXPECT_FLOAT_EQ(cap.size, cap_size);
  EXPECT_FLOAT_EQ(cap.x, 0);
  EXPECT_FLOAT_EQ(cap.y, pages[0].lines[0].y + 40);

  ASSERT_GE(pages[0].lines.size(), 4u);
  EXPECT_EQ(pages[0].lines[0].line.pieces[0].text.substr(0, 3), "ra ");
  for (std::size_t j = 0; j < 4; ++j) {
    const Placed& line = pages[0].lines[j].line;
    // Three lines give up the letter's width and a gap of 1.2 points, both in where they start and
    // in their room. The fourth has the full column again.
    const float expected_x = j < 3 ? cap_width + 1.2f : 0;
    EXPECT_FLOAT_EQ(line.x, expected_x) << "line " << j;
    EXPECT_FLOAT_EQ(line.avail, (152.4f - 20 - 16) * points_per_mm - expected_x) << "line " << j;
  }
}

TEST(Layout, ADropCapitalOfAOneLetterWordLeavesTheNextWordToOpenTheLine) {
  PdfSpec spec = ten_point_spec();
  spec.blocks = {with(&Block::drop_cap, block_of(BlockStyle::body, "A house"))};

  const auto pages = lay_out(spec);
  EXPECT_EQ(pages[0].drop_caps.at(0).text, "A");
  EXPECT_EQ(line_text(pages[0].lines.at(0).line), "house");
}

TEST(Layout, TheBlockAfterAShortDropCapBlockStartsBelowTheLetter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t lines;
    float next_block_y;
  };
  // The letter is three lines tall, so a shorter block still takes 3 * 15 = 45 points, or the next
  // one would run into the letter. substr counts bytes, and byte 110 falls inside "antigas", so no
  // accented letter is cut in two.
  const Case cases[] = {
      {"one line", "Era uma vez.", 1, 3 * 15},
      {"two lines", five_lines.substr(0, 110), 2, 3 * 15},
      {"five lines are unchanged", five_lines, 5, 5 * 15},
  };
  for (const auto& row : cases) {
    PdfSpec spec = ten_point_spec();
    spec.blocks = {with(&Block::drop_cap, block_of(BlockStyle::body, row.text)), block_of(BlockStyle::body, "Depois.")};

    const auto pages = lay_out(spec);
    const auto& lines = pages[0].lines;
    ASSERT_EQ(lines.size(), row.lines + 1) << row.name;
    EXPECT_FLOAT_EQ(lines.back().y, row.next_block_y) << row.name;
  }
}

TEST(Layout, ADropCapLineCarriedToTheNextPageStaysShifted) {
  PdfSpec spec = narrow_column_spec();
  spec.blocks.assign(8, block_of(BlockStyle::body, "x"));
  spec.blocks.push_back(with(&Block::drop_cap, lines_block(4)));

  const auto pages = lay_out(spec);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].drop_caps.size(), 1u);
  EXPECT_TRUE(pages[1].drop_caps.empty());
  ASSERT_EQ(pages[1].lines.size(), 2u);
  // The third line opens the second page but still belongs to the letter's three, so it keeps the
  // shift it would have had beside it. The fourth starts at the edge.
  EXPECT_EQ(pages[1].lines[0].line.x, pages[0].lines[8].line.x);
  EXPECT_GT(pages[1].lines[0].line.x, 0);
  EXPECT_EQ(pages[1].lines[1].line.x, 0);
}

TEST(Layout, SetsTheFirstWordsInSmallCapitalsOnASmallerFirstLine) {
  const Metrics metrics(FontFamily::serif);
  PdfSpec spec = ten_point_spec();
  spec.blocks = {with(&Block::small_caps, block_of(BlockStyle::body, "straße two três four five"))};

  const auto pages = lay_out(spec);
  const Placed& line = pages[0].lines.at(0).line;
  EXPECT_EQ(line_text(line), "STRASSE TWO TRÊS four five");
  EXPECT_FLOAT_EQ(line.size, 9.2f);
  // Measured as set, so that justifying and centring fill the line.
  EXPECT_NEAR(line.width, metrics.width("STRASSE TWO TRÊS four five", false, false, 9.2f), 1e-4);
}

TEST(Layout, ASmallCapsWordOnTheSecondLineKeepsTheBlockSize) {
  PdfSpec spec = narrow_column_spec();
  spec.blocks = {with(&Block::small_caps, block_of(BlockStyle::body, "mmm ab mmm mmm"))};

  const auto pages = lay_out(spec);
  const auto& lines = pages[0].lines;
  ASSERT_EQ(lines.size(), 2u);
  // A third word would bring this line to about 66 points, past 56.7, so it wraps. It is still one
  // of the three upper-cased words, yet its line returns to the block's 10 points.
  EXPECT_EQ(line_text(lines[0].line), "MMM AB");
  EXPECT_FLOAT_EQ(lines[0].line.size, 9.2f);
  EXPECT_EQ(line_text(lines[1].line), "MMM mmm");
  EXPECT_FLOAT_EQ(lines[1].line.size, 10);
}

TEST(Layout, MarksBarePagesAndChapterOpenings) {
  PdfSpec spec = ten_point_spec();
  Block bare = block_of(BlockStyle::title, "Livro");
  bare.bare = true;
  Block chapter = block_of(BlockStyle::heading1, "Um");
  chapter.page_break_before = true;
  Block later_chapter = block_of(BlockStyle::heading1, "Dois");
  // Both bare titles share the first page and the chapter's break starts the second. That page
  // opens a chapter because a heading1 comes first on it, not because of "Dois" further down.
  spec.blocks = {bare, bare, chapter, block_of(BlockStyle::body, "texto"), later_chapter};

  const auto pages = lay_out(spec);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[0].bare_only);
  EXPECT_FALSE(pages[0].opens_chapter);
  EXPECT_FALSE(pages[1].bare_only);
  EXPECT_TRUE(pages[1].opens_chapter);

  spec.blocks = {block_of(BlockStyle::body, "texto"), later_chapter};
  EXPECT_FALSE(lay_out(spec)[0].opens_chapter);
}

}  // namespace
}  // namespace fabulanos
