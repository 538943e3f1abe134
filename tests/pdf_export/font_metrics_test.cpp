/*
 * Checks how text is made fit for a PDF's standard fonts and how it is measured. The first tests
 * use the compiled-in fonts through a FontFamily: sanitize replaces what a font cannot show, width
 * adds up advances scaled to the size, and cap_ratio describes the regular font. The later tests
 * pass hand-made font data, or none, straight to Metrics to reach the fallbacks that the
 * compiled-in fonts do not trigger.
 */
#include "pdf_export/font_metrics.hpp"

#include <gtest/gtest.h>

#include "pdf_export/standard_font_metrics.hpp"

namespace fabulanos {
namespace {

struct SanitizeCase {
  const char* name;
  std::string text;
  bool bold;
  bool italic;
  std::string expected;
};

TEST(MetricsSanitize, KeepsWhatTheFontShowsAndReplacesTheRest) {
  const Metrics metrics(FontFamily::serif);
  // Replacement goes character by character: a carriage return and a next-line character give two
  // spaces, not one. Invisible characters and most controls vanish, while other characters the
  // font lacks become a question mark or a similar sign. In malformed UTF-8 each bad byte counts
  // on its own, so the three bytes of an encoded surrogate give three question marks.
  const SanitizeCase cases[] = {
      {"empty", "", false, false, ""},
      {"tab", "a\tb", false, false, "a b"},
      {"no-break space", "a\u00A0b", false, false, "a b"},
      {"line feed", "a\nb", false, false, "a b"},
      {"carriage return and next line", "a\r\u0085b", false, false, "a  b"},
      {"em space, narrow and ideographic spaces", "\u2003\u202F\u3000", false, false, "   "},
      {"accents", "Ação é", false, false, "Ação é"},
      {"typographic punctuation", "\u201Cx\u201D \u2014 \u2026 \u20AC", false, true,
       "\u201Cx\u201D \u2014 \u2026 \u20AC"},
      {"fleuron separator", "\u2767", false, false, "*"},
      {"floral heart", "\u2766", true, false, "*"},
      {"reversed floral heart", "\u2619", false, false, "*"},
      {"black circle", "\u25CF", false, false, "\u00B7"},
      {"bullet stays", "\u2022", false, false, "\u2022"},
      {"invisible characters are dropped", "a\u00AD\u200B\u200C\u200D\u2060\uFEFF\u200Eb", false, false, "ab"},
      {"invisible characters of the last ranges are dropped", "a\uFE0F\U0001BCA3\U0001D173\U000E0041b", false, false,
       "ab"},
      {"characters between those ranges stay", "\u034E\u2070\U000E1000", false, false, "???"},
      {"emoji above U+FFFF", "a\U0001F600b", false, false, "a?b"},
      {"Greek and CJK", "\u0394\u4E2D", true, true, "??"},
      {"NUL", std::string("a\0b", 3), false, false, "ab"},
      {"controls", "a\x01\x08\x0E\x1F\x7F\u0080\u009Fb", false, false, "ab"},
      {"replacement character", "a\uFFFDb", false, false, "a?b"},
      {"malformed UTF-8", "a\xFF\xC3", false, false, "a??"},
      {"overlong UTF-8", "\xC0\xAF", false, false, "??"},
      {"encoded surrogate", "\xED\xA0\x80", false, false, "???"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(metrics.sanitize(row.text, row.bold, row.italic), row.expected) << row.name;
  }
}

struct WidthCase {
  const char* name;
  FontFamily family;
  std::string text;
  bool bold;
  bool italic;
  float size;
  float expected;
};

TEST(MetricsWidth, SumsTheAdvancesOfTheFontOfTheText) {
  // Widths count characters, not bytes: the five characters of Ação! take seven bytes, and at 600
  // units each and size 10 they give 5 * 600 * 10 / 1000 = 30. A character missing from the font
  // adds 500 of 1000 units, so an unsanitised text can still be measured.
  const WidthCase cases[] = {
      {"empty", FontFamily::serif, "", false, false, 12, 0},
      {"Times-Roman ab", FontFamily::serif, "ab", false, false, 12, 12 * (444 + 500) / 1000.0f},
      {"Times-Bold ab", FontFamily::serif, "ab", true, false, 12, 12 * (500 + 556) / 1000.0f},
      {"Times-Italic A", FontFamily::serif, "A", false, true, 10, 6.11f},
      {"Times space is its period", FontFamily::serif, " ", false, false, 10, 2.5f},
      {"Helvetica space is its period", FontFamily::sans, " ", false, false, 10, 2.78f},
      {"Courier is fixed pitch", FontFamily::mono, "Ação!", false, false, 10, 30},
      {"a missing character is half an em", FontFamily::serif, "a\u0394", false, false, 12, 12 * (444 + 500) / 1000.0f},
      {"an unsanitised emoji is half an em", FontFamily::sans, "\U0001F600", false, false, 10, 5},
  };
  for (const auto& row : cases) {
    const Metrics metrics(row.family);
    EXPECT_FLOAT_EQ(metrics.width(row.text, row.bold, row.italic, row.size), row.expected) << row.name;
  }
}

TEST(MetricsCapRatio, IsTheRegularFontsCapHeightOverItsEm) {
  EXPECT_FLOAT_EQ(Metrics(FontFamily::serif).cap_ratio(), 0.662f);
  EXPECT_FLOAT_EQ(Metrics(FontFamily::sans).cap_ratio(), 0.729f);
  EXPECT_FLOAT_EQ(Metrics(FontFamily::mono).cap_ratio(), 0.563f);
}

TEST(FamilyFonts, AreTheStandardFontsInSlotOrderAndAllHaveData) {
  const std::array<std::string_view, 4> serif = {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
  EXPECT_EQ(family_fonts(FontFamily::serif), serif);
  EXPECT_EQ(family_fonts(FontFamily::sans)[3], "Helvetica-BoldOblique");
  EXPECT_EQ(family_fonts(FontFamily::mono)[2], "Courier-Oblique");
  for (const auto family : {FontFamily::serif, FontFamily::sans, FontFamily::mono}) {
    for (const auto name : family_fonts(family)) {
      const auto* font = find_standard_font(name);
      ASSERT_NE(font, nullptr) << name;
      // The whole Windows-1252 repertoire from the space up.
      EXPECT_EQ(font->advances.size(), 218u) << name;
    }
  }
  // The slot for bold and italic together must be the index of the bold italic name in the arrays
  // above.
  EXPECT_EQ(font_slot(true, true), 3);
}

// Font data of other shapes than the compiled-in table, for the rules the table never meets.
class HandMadeFont {
 public:
  HandMadeFont(float units_per_em, float cap_height, std::vector<GlyphAdvance> advances)
      : advances_(std::move(advances)), font_{"Hand-Made", units_per_em, cap_height, advances_} {}
  const StandardFontMetrics* get() const { return &font_; }

 private:
  // Must stay declared before font_, whose initialiser reads it: members are built in declaration
  // order.
  std::vector<GlyphAdvance> advances_;
  StandardFontMetrics font_;
};

// The same font fills all four slots, so the bold and italic flags make no difference. The
// pointers lead into `font`, which the tests keep alive as a local.
Metrics metrics_of(const HandMadeFont& font) { return Metrics({font.get(), font.get(), font.get(), font.get()}); }

TEST(MetricsFromData, MeasuresInTheFontsOwnUnits) {
  const HandMadeFont font(2048, 1462, {{U'a', 1024}, {U'b', 512}});
  const Metrics metrics = metrics_of(font);
  // The advances are divided by the font's own em: 12 * (1024 + 512) / 2048 = 9. On the next line
  // the missing character adds half an em, 1024 units, giving 12 * 2048 / 2048 = 12.
  EXPECT_FLOAT_EQ(metrics.width("ab", false, false, 12), 9);
  EXPECT_FLOAT_EQ(metrics.width("a\u0394", false, false, 12), 12);
  EXPECT_FLOAT_EQ(metrics.cap_ratio(), 0.7138672f);
}

TEST(MetricsFromData, GivesTheSpaceThePeriodsWidthOrAQuarterEm) {
  // The space's own advance of 300 is passed over for the period's: 10 * 200 / 1000 = 2. With
  // neither glyph a quarter em is used, 10 * 250 / 1000 = 2.5.
  const HandMadeFont with_period(1000, 700, {{U' ', 300}, {U'.', 200}});
  EXPECT_FLOAT_EQ(metrics_of(with_period).width(" ", false, false, 10), 2);
  const HandMadeFont without_either(1000, 700, {{U'a', 500}});
  EXPECT_FLOAT_EQ(metrics_of(without_either).width(" ", false, false, 10), 2.5f);
}

TEST(MetricsFromData, FallsBackOnlyToCharactersTheFontShows) {
  const HandMadeFont font(1000, 0, {{U'a', 500}, {U'*', 300}});
  const Metrics metrics = metrics_of(font);
  // The fleuron becomes an asterisk because this font has one. The black circle would become a
  // middle dot, which is missing here, so it ends as a question mark; that last resort is used
  // even though the font lacks it too.
  EXPECT_EQ(metrics.sanitize("a\u25CF\u2767b", false, false), "a?*?");
  // A cap height of zero counts as unknown and gives the default ratio instead of 0.
  EXPECT_FLOAT_EQ(metrics.cap_ratio(), 0.7f);
}

TEST(MetricsFromData, AFontWithoutDataShowsOnlySpacesAndQuestionMarks) {
  const Metrics metrics({nullptr, nullptr, nullptr, nullptr});
  EXPECT_EQ(metrics.sanitize("Ação\tx", false, false), "???? ?");
  EXPECT_FLOAT_EQ(metrics.width("Ação", false, false, 10), 20);
  // Without data the space is treated like any missing character, half an em, so it measures 5 and
  // not the 2.5 of a font that merely lacks a period.
  EXPECT_FLOAT_EQ(metrics.width(" ", false, false, 10), 5);
  EXPECT_FLOAT_EQ(metrics.cap_ratio(), 0.7f);
}

}  // namespace
}  // namespace fabulanos
