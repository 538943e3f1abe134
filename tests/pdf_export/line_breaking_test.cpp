/*
 * Checks how one block's text is cut into words, lines and pieces before anything is put on a
 * page. A LineBreaker made for the spec, its font metrics and a column width first prepares a
 * block, then sets the prepared lines one at a time by index. The helpers prepared and set_lines
 * wrap these two steps, so the tests see each line's text, width, start and size without page
 * breaks in the way. Expected widths come from Metrics for the same serif family.
 */
#include "pdf_export/line_breaking.hpp"

#include <gtest/gtest.h>

#include "layout_fixtures.hpp"
#include "pdf_export/font_metrics.hpp"
#include "pdf_test_support.hpp"

namespace fabulanos {
namespace {

using testing::block_of;
using testing::line_text;
using testing::narrow_column_spec;
using testing::ten_point_spec;
using testing::with;

float column_width(const PdfSpec& spec) {
  // The margins come off in millimetres before the change to points: on the trade page 152.4 - 20
  // - 16 = 116.4 mm, or 329.95 points. In the narrow column the margins are zero and the full 56.7
  // points remain.
  return (spec.page.width_mm - spec.page.margin_inner_mm - spec.page.margin_outer_mm) * points_per_mm;
}

// Block `index` of the book's PdfSpec in words, and its lines at the book's column width.
PreparedBlock prepared(const PdfSpec& spec, std::size_t index = 0) {
  const Metrics metrics(spec.family);
  return LineBreaker(spec, metrics, column_width(spec)).prepare(spec.blocks.at(index));
}

// Every line of block `index` as set, however many pages they would fill.
std::vector<Placed> set_lines(const PdfSpec& spec, std::size_t index = 0) {
  const Metrics metrics(spec.family);
  const LineBreaker breaker(spec, metrics, column_width(spec));
  // The block is prepared once and the same breaker then sets each of its lines, since set_line
  // takes the prepared block and a line index. An index past the spec's blocks makes at() throw
  // and fails the test.
  const PreparedBlock block = breaker.prepare(spec.blocks.at(index));
  std::vector<Placed> lines;
  for (std::size_t j = 0; j < block.lines.size(); ++j) {
    lines.push_back(breaker.set_line(block, j));
  }
  return lines;
}

TEST(LineBreaking, GroupsWordsOfOneFontIntoPieces) {
  const Metrics metrics(FontFamily::serif);
  PdfSpec spec = ten_point_spec();
  Block block;
  // White space may stand at the end of one span or the start of the next; either way it separates
  // words. Here it is typed in the regular spans, yet the space before "three" is set in that
  // word's italic.
  block.spans = {{"one two "}, {"three", false, true}, {" four"}};
  Block split_word;
  split_word.spans = {{"Hel", true, false}, {"lo"}};
  spec.blocks = {block, split_word};

  const Placed line = set_lines(spec).at(0);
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

  // Spans that meet without white space continue one word.
  const Placed split = set_lines(spec, 1).at(0);
  ASSERT_EQ(split.pieces.size(), 2u);
  EXPECT_EQ(split.pieces[0].text, "Hel");
  EXPECT_EQ(split.pieces[1].text, "lo");
  EXPECT_FLOAT_EQ(split.width, metrics.width("Hel", true, false, 10) + metrics.width("lo", false, false, 10));
}

TEST(LineBreaking, SetsSpansThatMeetWithoutWhiteSpaceAsOneWord) {
  const Metrics metrics(FontFamily::serif);
  PdfSpec spec = ten_point_spec();
  Block block;
  block.spans = {{"lanterna "}, {"acesa", false, true}, {"."}};
  spec.blocks = {block};

  const Placed line = set_lines(spec).at(0);
  ASSERT_EQ(line.pieces.size(), 3u);
  EXPECT_EQ(line.pieces[0].text, "lanterna");
  EXPECT_EQ(line.pieces[1].text, " acesa");
  EXPECT_EQ(line.pieces[2].text, ".");
  EXPECT_FLOAT_EQ(line.pieces[2].width, metrics.width(".", false, false, 10));
  // The expected sum measures the first space in the regular font although its piece is italic.
  // This works because the space is equally wide in both faces; the tolerance only covers rounding
  // in the sums.
  EXPECT_NEAR(line.width,
              metrics.width("lanterna ", false, false, 10) + metrics.width("acesa", false, true, 10) +
                  metrics.width(".", false, false, 10),
              1e-3);
}

TEST(LineBreaking, NeverBreaksALineInsideAWordMadeOfSeveralSpans) {
  PdfSpec spec = narrow_column_spec();
  Block block;
  // "xx" and the six letters would just fit at about 55.3 points, but the full stop brings the
  // line to about 57.8, past 56.7. All three spans move down together, as the stop may not be
  // parted from its word.
  block.spans = {{"xx wwwww"}, {"w", false, true}, {"."}};
  spec.blocks = {block};

  const auto lines = set_lines(spec);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(line_text(lines[0]), "xx");
  EXPECT_EQ(line_text(lines[1]), "wwwwww.");
}

TEST(LineBreaking, BreaksAWordWiderThanTheLineAtTheMeasure) {
  PdfSpec spec = narrow_column_spec();
  spec.blocks = {with(&Block::indent, block_of(BlockStyle::body, "a wwwwwwwwwwwwww b"))};

  const auto lines = set_lines(spec);
  // Seven letters take about 50.5 points and an eighth would pass 56.7, so the fourteen split 7 +
  // 7. The long word does not start beside "a", though a few letters would fit there, and "b" no
  // longer fits after the second half.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(line_text(lines[0]), "a");
  EXPECT_EQ(line_text(lines[1]), "wwwwwww");
  EXPECT_EQ(line_text(lines[2]), "wwwwwww");
  EXPECT_EQ(line_text(lines[3]), "b");

  std::string letters(5000, 'm');
  spec = ten_point_spec();
  spec.blocks = {with(&Block::indent, block_of(BlockStyle::body, letters))};
  const auto set = set_lines(spec);
  ASSERT_GT(set.size(), 40u);  // more than a page holds
  // With no word before it, the long word starts on the indented first line instead of leaving
  // that line empty.
  EXPECT_FLOAT_EQ(set.front().x, 12);
  std::string text;
  for (std::size_t j = 0; j < set.size(); ++j) {
    EXPECT_LE(set[j].width, set[j].avail + 1e-3) << "line " << j << " runs past the measure";
    // One "m" at 10 points is 7.78 wide, so a line that ends shorter than this gap could have held
    // another letter. The last line is exempt because it takes whatever is left.
    if (j + 1 < set.size()) {
      // Less than one more letter would have fitted.
      EXPECT_GT(set[j].width, set[j].avail - 7.78f) << "line " << j << " ends short of the measure";
    }
    text += line_text(set[j]);
  }
  EXPECT_EQ(text, letters);
}

TEST(LineBreaking, BreaksALongAddressAfterItsPartsAndStartsItOnTheLineBeforeIt) {
  const std::string address =
      "https://example.org/archive/harbour-records/volume-seven/index.html?chapter=twelve&page=forty-two";
  PdfSpec spec = narrow_column_spec();
  spec.blocks = {block_of(BlockStyle::body, "See " + address + " now.")};

  const auto lines = set_lines(spec);
  ASSERT_GT(lines.size(), 2u);
  std::string text;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    const std::string line = line_text(lines[j]);
    EXPECT_LE(lines[j].width, lines[j].avail + 1e-3) << "line " << j << " runs past the measure: " << line;
    // The last two lines are left out: they may end with the end of the address or with the
    // closing word, neither of which has to be a separator.
    if (j + 1 < lines.size() - 1) {
      EXPECT_NE(std::string("/.-?&=").find(line.back()), std::string::npos) << "line " << j << " cuts a part: " << line;
    }
    text += line;
  }
  // The first line holds the address's beginning beside the word before it, not that word alone.
  EXPECT_EQ(line_text(lines[0]).rfind("See https:/", 0), 0u) << line_text(lines[0]);
  // A break at a space drops the space, so the joined lines give back the full text only if every
  // break falls inside the address.
  EXPECT_EQ(text, "See " + address + " now.");
}

TEST(LineBreaking, AParagraphOpeningWithPunctuationGetsNoDropCapital) {
  for (const std::string text :
       {"\u2014 Vem c\u00E1, disse ela.", "\u201CVem c\u00E1\u201D, disse ela.", "... e veio."}) {
    PdfSpec spec = ten_point_spec();
    spec.blocks = {with(&Block::drop_cap, block_of(BlockStyle::body, text))};

    // The opening dash, quotation mark or dots cannot serve as the large letter. The flag is then
    // dropped for the block: its text stays complete and its first line is not shifted.
    EXPECT_FALSE(prepared(spec).drop_cap) << text;
    const Placed line = set_lines(spec).at(0);
    EXPECT_EQ(line_text(line), text) << text;
    EXPECT_FLOAT_EQ(line.x, 0) << text;
  }
}

TEST(LineBreaking, ADropCapitalOfAOneLetterWordLeavesTheNextWordToOpenTheLine) {
  PdfSpec spec = ten_point_spec();
  spec.blocks = {with(&Block::drop_cap, block_of(BlockStyle::body, "A house"))};

  // value() throws if no letter was chosen, so a missing drop capital fails here. The space after
  // "A" goes with the letter; left in, it would push "house" away from its start.
  EXPECT_EQ(prepared(spec).drop_cap.value().letter, "A");
  EXPECT_EQ(line_text(set_lines(spec).at(0)), "house");
}

TEST(LineBreaking, SetsTheFirstWordsInSmallCapitalsOnASmallerFirstLine) {
  const Metrics metrics(FontFamily::serif);
  PdfSpec spec = ten_point_spec();
  spec.blocks = {with(&Block::small_caps, block_of(BlockStyle::body, "straße two três four five"))};

  const Placed line = set_lines(spec).at(0);
  // Upper-casing follows letters, not bytes: "ß" grows into two letters and "ê" keeps its accent.
  // Only three words change, but the smaller size holds for the whole line.
  EXPECT_EQ(line_text(line), "STRASSE TWO TRÊS four five");
  EXPECT_FLOAT_EQ(line.size, 9.2f);
  // Measured as set, so that justifying and centring fill the line.
  EXPECT_NEAR(line.width, metrics.width("STRASSE TWO TRÊS four five", false, false, 9.2f), 1e-4);
}

TEST(LineBreaking, ASmallCapsWordOnTheSecondLineKeepsTheBlockSize) {
  PdfSpec spec = narrow_column_spec();
  spec.blocks = {with(&Block::small_caps, block_of(BlockStyle::body, "mmm ab mmm mmm"))};

  const auto lines = set_lines(spec);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(line_text(lines[0]), "MMM AB");
  EXPECT_FLOAT_EQ(lines[0].size, 9.2f);
  // The third word wraps, because at 9.2 points it would take the first line to about 66. It stays
  // upper-cased, but at 10 points: the smaller size belongs to the first line, not to the words.
  EXPECT_EQ(line_text(lines[1]), "MMM mmm");
  EXPECT_FLOAT_EQ(lines[1].size, 10);
}

}  // namespace
}  // namespace fabulanos
