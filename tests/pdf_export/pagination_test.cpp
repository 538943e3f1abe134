/*
 * Checks how prepared blocks are spread over pages: which lines stay together, what space stands
 * between blocks, and where list markers and drop capitals land. The tests fill a page to a known
 * height with one-line blocks, add the block under test and look at what stays and what moves on.
 * In the narrow column a page is 157.5 points high and a body line takes 15, so each decision can
 * be worked out by hand. Positions count down from the top of the text area and start again on
 * each page.
 */
#include "pdf_export/layout.hpp"

#include <gtest/gtest.h>

#include "pdf_export/font_metrics.hpp"
#include "layout_fixtures.hpp"
#include "pdf_test_support.hpp"

namespace fabulanos {
namespace {

using testing::block_of;
using testing::five_lines;
using testing::line_text;
using testing::lines_block;
using testing::narrow_column_spec;
using testing::ten_point_spec;
using testing::with;

// Measures with the spec's own font family. The tests that build Metrics for the serif family to
// get expected widths rely on the fixture specs using that family too.
std::vector<Page> lay_out(const PdfSpec& spec) { return lay_out_pages(spec, Metrics(spec.family)); }

TEST(Pagination, WithoutBlocksGivesOneEmptyBarePage) {
  const auto pages = lay_out(ten_point_spec());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].lines.empty());
  // A page counts as bare until an ordinary block is set on it, so the empty page of an empty book
  // is bare as well.
  EXPECT_TRUE(pages[0].bare_only);
  EXPECT_FALSE(pages[0].opens_chapter);
}

TEST(Pagination, BreaksPagesOnlyAfterALine) {
  const auto breaking = &Block::page_break_before;
  PdfSpec spec = ten_point_spec();
  // A break acts only if the current page already holds a line, so the first one adds no blank
  // page in front. The last block has no text, yet its break follows a line and leaves an empty
  // page at the end.
  spec.blocks = {with(breaking, block_of(BlockStyle::body, "one")), with(breaking, block_of(BlockStyle::body, "two")),
                 with(breaking, block_of(BlockStyle::body, "three")), with(breaking, Block{})};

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

TEST(Pagination, KeepsAtLeastTwoLinesOfASplitBlockOnEachPage) {
  // When all the lines that fit would leave a single one over, one line is given up: four lines
  // with room for three split 2 + 2, and six with room for five split 4 + 2. Three lines with room
  // for two cannot do this, as one line would stay behind alone, so the block moves whole.
  const KeepTogetherCase cases[] = {
      {"one line, room for two", 2, 1, 1},       {"two lines, room for two", 2, 2, 2},
      {"three lines, room for two", 2, 3, 0},    {"four lines, room for two", 2, 4, 2},
      {"three lines, room for three", 3, 3, 3},  {"four lines, room for three", 3, 4, 2},
      {"five lines, room for three", 3, 5, 3},   {"five lines, room for four", 4, 5, 3},
      {"six lines, room for five", 5, 6, 4},     {"two lines, room for one", 1, 2, 0},
      {"three lines, room for one", 1, 3, 0},    {"one line, no room", 0, 1, 0},
      {"longer than a page flows on", 5, 22, 5},
  };
  for (const auto& row : cases) {
    PdfSpec spec = narrow_column_spec();
    const std::size_t fillers = 10 - row.room;
    spec.blocks.assign(fillers, block_of(BlockStyle::body, "x"));
    spec.blocks.push_back(lines_block(row.lines));

    const auto pages = lay_out(spec);
    ASSERT_GE(pages.size(), 1u) << row.name;
    EXPECT_EQ(pages[0].lines.size() - fillers, row.on_first_page) << row.name;
    std::size_t placed = 0;
    for (const auto& page : pages) {
      placed += page.lines.size();
      EXPECT_LE(page.lines.size(), 10u) << row.name;
    }
    // Catches lines that were lost or set twice at a page break, which the counts for the first
    // page alone would miss.
    EXPECT_EQ(placed, fillers + row.lines) << row.name;
    if (pages.size() > 1) {
      // Whatever comes first on the new page starts at its very top, with no space carried over.
      EXPECT_EQ(pages[1].lines.front().y, 0) << row.name;
    }
  }
}

TEST(Pagination, ALongBlockLeavesNoSingleLineAtTheHeadOfItsLastPage) {
  PdfSpec spec = narrow_column_spec();
  spec.blocks = {lines_block(21)};

  const auto pages = lay_out(spec);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].lines.size(), 10u);
  // After ten lines eleven remain. Ten more would fit, but would leave one for the last page, so
  // this page stops at nine.
  EXPECT_EQ(pages[1].lines.size(), 9u);
  EXPECT_EQ(pages[2].lines.size(), 2u);
}

TEST(Pagination, KeepsAHeadingWithTheFirstLinesOfTheNextBlock) {
  struct Case {
    const char* name;
    std::size_t fillers;
    std::size_t lines_on_first_page;
  };
  // A heading2 line (18.75 points after 11.25 before) needs 4.375 after it and two body lines.
  const Case cases[] = {
      {"room for the heading alone moves it", 8, 8},
      {"room for the heading and two lines keeps it", 6, 6 + 1 + 2},
  };
  for (const auto& row : cases) {
    PdfSpec spec = narrow_column_spec();
    spec.blocks.assign(row.fillers, block_of(BlockStyle::body, "x"));
    spec.blocks.push_back(block_of(BlockStyle::heading2, "ww"));
    spec.blocks.push_back(lines_block(4));

    const auto pages = lay_out(spec);
    ASSERT_EQ(pages.size(), 2u) << row.name;
    EXPECT_EQ(pages[0].lines.size(), row.lines_on_first_page) << row.name;
    const Placed& head_of_second_page = pages[1].lines.front().line;
    // In the first case the heading leads the second page; in the other it is the rest of the body
    // block, whose four lines split 2 + 2.
    EXPECT_EQ(line_text(head_of_second_page), row.fillers == 8 ? "ww" : "wwwwww") << row.name;
  }
}

TEST(Pagination, ABlockMovedToANewPageLeavesItsSpaceBeforeBehind) {
  PdfSpec spec = narrow_column_spec();
  spec.blocks.assign(8, block_of(BlockStyle::body, "x"));
  // At 12.5 points two of these words fit on a line, so the heading takes five lines. Only 157.5 -
  // 120 - 11.25 = 26.25 points are left, room for one of them, and one may not stand alone.
  Block heading = block_of(BlockStyle::heading2, "ww ww ww ww ww ww ww ww ww");
  spec.blocks.push_back(heading);

  const auto pages = lay_out(spec);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].lines.size(), 8u);
  // The 11.25 points before the heading are dropped at the page top. A title behaves differently
  // there and keeps a space of its own.
  EXPECT_EQ(pages[1].lines.front().y, 0);
}

TEST(Pagination, SpacesATitleFromThePageTopOrFromThePreviousBlock) {
  PdfSpec spec = ten_point_spec();
  spec.blocks = {block_of(BlockStyle::title, "Livro")};
  // The factor depends on what stands above: 3.0 times the title's 21 points at the top of a page,
  // 0.6 times after another block.
  EXPECT_FLOAT_EQ(lay_out(spec)[0].lines[0].y, 3.0f * 21);

  spec.blocks = {block_of(BlockStyle::body, "texto"), block_of(BlockStyle::title, "Livro")};
  const auto pages = lay_out(spec);
  EXPECT_FLOAT_EQ(pages[0].lines[1].y, 15 + 0.6f * 21);
}

TEST(Pagination, ABlockWithoutWordsAddsOnlyItsSpaces) {
  PdfSpec spec = ten_point_spec();
  Block blank;
  blank.style = BlockStyle::heading2;
  blank.spans = {{""}, {" \t "}};
  spec.blocks = {block_of(BlockStyle::body, "a"), blank, block_of(BlockStyle::body, "b")};

  const auto pages = lay_out(spec);
  ASSERT_EQ(pages[0].lines.size(), 2u);
  // The wordless heading2 sets no line, but its spaces of 11.25 and 4.375 points still separate
  // the two body lines: 15 + 15.625 = 30.625.
  EXPECT_FLOAT_EQ(pages[0].lines[1].y, 15 + (0.9f + 0.35f) * 12.5f);
}

TEST(Pagination, BreaksTheLineAtEveryHardBreak) {
  const Metrics metrics(FontFamily::serif);
  PdfSpec spec = ten_point_spec();
  Block stanza;
  stanza.spans = {
      {"\nNo meio do caminho tinha uma pedra\n"}, {"tinha uma pedra", false, true}, {"\n\n no meio do caminho\n"}};
  spec.blocks = {stanza, block_of(BlockStyle::body, "Depois.")};

  const auto pages = lay_out(spec);
  const auto& lines = pages[0].lines;
  // The break that opens the block and the second of two in a row each leave an empty line; the one
  // that closes the block ends no line.
  const std::vector<std::string> expected = {"", "No meio do caminho tinha uma pedra", "tinha uma pedra", "",
                                             "no meio do caminho"};
  ASSERT_EQ(lines.size(), expected.size() + 1);
  for (std::size_t j = 0; j < expected.size(); ++j) {
    EXPECT_EQ(line_text(lines[j].line), expected[j]) << "line " << j;
    // An empty line takes the same 15 points as one with text, so the gaps in a stanza keep their
    // height. The text after a break also loses its leading space.
    EXPECT_FLOAT_EQ(lines[j].y, 15.0f * static_cast<float>(j)) << "line " << j;
    EXPECT_FLOAT_EQ(lines[j].line.x, 0) << "line " << j;
    // A line ended by a hard break is set ragged, not stretched to the measure.
    EXPECT_TRUE(lines[j].line.last) << "line " << j;
  }
  EXPECT_NEAR(lines[2].line.width, metrics.width("tinha uma pedra", false, true, 10), 1e-3);
  // The fifth line ends at 5 * 15 = 75. Had the closing break opened one more line, the next block
  // would stand at 90.
  EXPECT_FLOAT_EQ(lines[expected.size()].y, 75);
}

// The page writes every line end as a line feed; a line separator from another caller is white space.
TEST(Pagination, SetsALineSeparatorAsASpace) {
  PdfSpec spec = ten_point_spec();
  spec.blocks = {block_of(BlockStyle::body, "one\u2028two")};

  const auto pages = lay_out(spec);
  ASSERT_EQ(pages[0].lines.size(), 1u);
  EXPECT_EQ(line_text(pages[0].lines[0].line), "one two");
}

TEST(Pagination, TwoHardBreaksInARowLeaveAnEmptyLineWithADropCap) {
  PdfSpec spec = ten_point_spec();
  Block verse;
  verse.drop_cap = true;
  // The breaks come in spans of their own, so they must count the same as breaks inside a text.
  // The drop capital takes only the "V" and leaves the rest of the word to open the first line.
  verse.spans = {{"Verse one"}, {"\n"}, {"\n"}, {"verse two\nverse three"}};
  spec.blocks = {verse};

  const auto pages = lay_out(spec);
  std::vector<std::string> texts;
  for (const auto& line : pages[0].lines) {
    texts.push_back(line_text(line.line));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"erse one", "", "verse two", "verse three"}));
}

TEST(Pagination, SetsADropCapitalBesideTheFirstThreeLines) {
  const Metrics metrics(FontFamily::serif);
  PdfSpec spec = ten_point_spec();
  spec.blocks = {with(&Block::drop_cap, block_of(BlockStyle::body, five_lines))};

  const auto pages = lay_out(spec);
  // The letter is sized by its height, not its width: the capital height of 10 point text plus two
  // line advances, turned back into a font size by cap_ratio.
  const float cap_size = (10 * metrics.cap_ratio() + 2 * 15) / metrics.cap_ratio();
  const float cap_width = metrics.width("E", false, false, cap_size);
  ASSERT_EQ(pages[0].drop_caps.size(), 1u);
  const PlacedDropCap& cap = pages[0].drop_caps[0];
  EXPECT_EQ(cap.text, "E");
  EXPECT_FLOAT_EQ(cap.size, cap_size);
  EXPECT_FLOAT_EQ(cap.x, 0);
  // This is the baseline of the third line: 10 points to the first baseline and two advances of 15
  // below it.
  EXPECT_FLOAT_EQ(cap.y, pages[0].lines[0].y + 40);

  ASSERT_GE(pages[0].lines.size(), 4u);
  EXPECT_EQ(pages[0].lines[0].line.pieces[0].text.substr(0, 3), "ra ");
  for (std::size_t j = 0; j < 4; ++j) {
    const Placed& line = pages[0].lines[j].line;
    // The shift and the loss of room are the same amount, so the first three lines still end at
    // the column's right edge.
    const float expected_x = j < 3 ? cap_width + 1.2f : 0;
    EXPECT_FLOAT_EQ(line.x, expected_x) << "line " << j;
    EXPECT_FLOAT_EQ(line.avail, (152.4f - 20 - 16) * points_per_mm - expected_x) << "line " << j;
  }
}

TEST(Pagination, ADropCapBlockNearTheFootOfAPageStartsOnTheNextWithRoomForTheLetter) {
  for (const char* text : {"Era", "Era um dia um rei"}) {
    PdfSpec spec = narrow_column_spec();
    // Eight fillers leave 37.5 points, enough for two lines but not for a letter three lines tall,
    // which needs 45. Even "Era", a single line of text, has to move with its letter.
    spec.blocks.assign(8, block_of(BlockStyle::body, "x"));
    spec.blocks.push_back(with(&Block::drop_cap, block_of(BlockStyle::body, text)));

    const auto pages = lay_out(spec);
    ASSERT_EQ(pages.size(), 2u) << text;
    EXPECT_EQ(pages[0].lines.size(), 8u) << text;
    EXPECT_TRUE(pages[0].drop_caps.empty()) << text;
    ASSERT_EQ(pages[1].drop_caps.size(), 1u) << text;
    EXPECT_FLOAT_EQ(pages[1].drop_caps[0].y, 40) << text;
  }
}

TEST(Pagination, TheBlockAfterAShortDropCapBlockStartsBelowTheLetter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t lines;
    float next_block_y;
  };
  // The space kept is the larger of the text's height and the letter's 45 points, so five lines at
  // 75 are unaffected. The cut at byte 110 falls inside "antigas", behind the two-byte "á", and
  // splits no character.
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

TEST(Pagination, SetsAListMarkerHangingBeforeTheFirstLineOfItsItem) {
  const Metrics metrics(FontFamily::serif);
  PdfSpec spec = ten_point_spec();
  Block first = block_of(BlockStyle::list_item, "primeiro");
  first.marker = "1.";
  Block nested = block_of(BlockStyle::list_item, "dentro");
  nested.marker = "\u2022";
  nested.level = 1;
  Block tenth = block_of(BlockStyle::list_item, five_lines);
  tenth.marker = "10.";
  spec.blocks = {first, nested, tenth};

  const auto pages = lay_out(spec);
  const auto& lines = pages[0].lines;
  struct Expected {
    std::size_t index;
    std::string text;
    float x;
  };
  const float gap = 3;
  // Text starts 15 points in per level, and a marker ends 3 points before it. "1." is 7.5 wide and
  // starts at 4.5, but "10." is 12.5 wide and would start at -0.5, so it is held at 0. Each marker
  // is a line of its own, stored right after the first line of its item.
  const Expected expected[] = {
      {0, "primeiro", 15},
      {1, "1.", 15 - gap - metrics.width("1.", false, false, 10)},
      {2, "dentro", 30},
      {3, "\u2022", 30 - gap - metrics.width("\u2022", false, false, 10)},
      {4, five_lines.substr(0, 5), 15},
      {5, "10.", 0},  // too wide for the room: it starts at the level's edge
      {6, "", 15},
  };
  ASSERT_GT(lines.size(), 6u);
  for (const auto& row : expected) {
    const Placed& line = lines[row.index].line;
    // Only the beginning is compared, so the empty text in the last row matches anything and that
    // row checks just where the item's second line starts.
    EXPECT_EQ(line_text(line).substr(0, row.text.size()), row.text) << row.index;
    EXPECT_FLOAT_EQ(line.x, row.x) << row.index;
  }
  // A marker shares the height of its item's first line and takes no line advance itself.
  EXPECT_FLOAT_EQ(lines[1].y, lines[0].y);
  EXPECT_FLOAT_EQ(lines[5].y, lines[4].y);
}

TEST(Pagination, MarksBarePagesAndChapterOpenings) {
  PdfSpec spec = ten_point_spec();
  Block bare = block_of(BlockStyle::title, "Livro");
  bare.bare = true;
  Block chapter = block_of(BlockStyle::heading1, "Um");
  chapter.page_break_before = true;
  Block later_chapter = block_of(BlockStyle::heading1, "Dois");
  spec.blocks = {bare, bare, chapter, block_of(BlockStyle::body, "texto"), later_chapter};

  const auto pages = lay_out(spec);
  // The second bare title has no break and joins the first page, so only the chapter starts a new
  // one.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[0].bare_only);
  EXPECT_FALSE(pages[0].opens_chapter);
  EXPECT_FALSE(pages[1].bare_only);
  EXPECT_TRUE(pages[1].opens_chapter);

  // The same heading after body text, with no break before it, does not make its page a chapter
  // opening.
  spec.blocks = {block_of(BlockStyle::body, "texto"), later_chapter};
  EXPECT_FALSE(lay_out(spec)[0].opens_chapter);
}

}  // namespace
}  // namespace fabulanos
