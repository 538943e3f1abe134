/*
 * Decodes JSON build requests into PdfSpec values and checks either the resulting fields or the
 * exact rejection text. Requests are written out whole or assembled by request_with, which swaps
 * one value in an otherwise valid minimal request. Accepted requests go through decode_spec and
 * are compared field by field. The tables of outcomes go through expect_outcomes and failure_of,
 * which turn success and rejection alike into a string, so one row can state either.
 */
#include "pdf_export/pdf_spec_decoder.hpp"

#include <gtest/gtest.h>

#include <span>

#include "command_args/decode_command_argument.hpp"

namespace fabulanos {
namespace {

// The two names passed here are the argument key looked up in the request and the command name;
// both reappear in the prefix of the rejection messages.
PdfSpec decode_spec(const std::string& request) {
  return decode_command_argument<PdfSpec>(CommandArgs::from_json(request), "spec", "build_pdf");
}

// The rejection text of a request that does not decode, or "decoded".
std::string failure_of(const std::string& request) {
  // Parsing and decoding both run inside the try. Only CommandArgsError counts as a rejection;
  // another exception type escapes and fails the test, so it can't pass for an expected outcome.
  try {
    decode_spec(request);
    return "decoded";
  } catch (const CommandArgsError& error) {
    return error.what();
  }
}

// JSON text, not a decoded value, so it can be spliced into a request unquoted.
const std::string page =
    R"({"widthMm":148,"heightMm":210,"marginTopMm":18,"marginBottomMm":18,"marginInnerMm":14,"marginOuterMm":14})";

// A request with only the required keys, with one of them given as `replacement`.
std::string request_with(const std::string& key, const std::string& replacement) {
  const std::pair<std::string, std::string> fields[] = {{"title", R"("Livro")"},  {"page", page},
                                                        {"family", R"("serif")"}, {"sizePt", "11"},
                                                        {"lineHeight", "1.5"},    {"blocks", "[]"}};
  std::string request = R"({"spec":{)";
  for (const auto& [name, value] : fields) {
    // The comma goes before every field except the first, which is recognised by its name. Title
    // therefore has to stay at the head of the list, or the JSON becomes malformed.
    if (name != "title") {
      request += ',';
    }
    request += '"';
    request += name;
    request += "\":";
    request += name == key ? replacement : value;
  }
  request += "}}";
  return request;
}

TEST(PdfSpecDecoder, FillsTheOptionalKeysWithTheirDefaults) {
  // The first block gives only its style and the second a span with only text, so every other
  // block and span field must come from a default. Author, running head and page numbers are
  // absent from the request altogether.
  const PdfSpec spec =
      decode_spec(request_with("blocks", R"([{"style":"body"},{"style":"quote","spans":[{"text":"x"}]}])"));
  EXPECT_EQ(spec.title, "Livro");
  EXPECT_EQ(spec.author, "");
  EXPECT_EQ(spec.running_head, "");
  EXPECT_FALSE(spec.page_numbers);
  ASSERT_EQ(spec.blocks.size(), 2u);
  const Block& bare_block = spec.blocks[0];
  EXPECT_EQ(bare_block.style, BlockStyle::body);
  EXPECT_TRUE(bare_block.spans.empty());
  EXPECT_FALSE(bare_block.page_break_before || bare_block.indent || bare_block.drop_cap || bare_block.small_caps ||
               bare_block.bare);
  EXPECT_EQ(bare_block.marker, "");
  EXPECT_EQ(bare_block.level, 0);
  const Span& span = spec.blocks[1].spans.at(0);
  EXPECT_EQ(span.text, "x");
  EXPECT_FALSE(span.bold || span.italic);
}

TEST(PdfSpecDecoder, ReadsEveryKeyIntoItsField) {
  // Beyond plain keys, this covers the other accepted forms: an enum as an object with a null
  // value, and blocks and spans as positional arrays. Unknown keys, here "extra" and "unknown",
  // are ignored at both the spec and the span level. The block flags are spread over separate
  // blocks, so a key read into the wrong flag is noticed.
  const PdfSpec spec = decode_spec(R"({"spec":{
    "title":"T","author":"A","family":{"mono":null},"sizePt":10.5,"lineHeight":1.25,
    "runningHead":"H","pageNumbers":true,"extra":[1,{"x":null}],
    "page":{"widthMm":1,"heightMm":2,"marginTopMm":3,"marginBottomMm":4,"marginInnerMm":5,"marginOuterMm":6},
    "blocks":[
      {"style":"listItem","pageBreakBefore":true,"spans":[{"text":"a","bold":true,"unknown":5}],"marker":"2.","level":1},
      {"style":"separator","indent":true},{"style":"heading2","dropCap":true},
      {"style":"heading3","smallCaps":true},{"style":"title","bare":true},
      ["subtitle",[["b",false,true]],false,false,false,false,true]]}})");
  EXPECT_EQ(spec.author, "A");
  EXPECT_EQ(spec.family, FontFamily::mono);
  EXPECT_FLOAT_EQ(spec.size_pt, 10.5f);
  EXPECT_FLOAT_EQ(spec.line_height, 1.25f);
  EXPECT_EQ(spec.running_head, "H");
  EXPECT_TRUE(spec.page_numbers);
  // Six different values, so that two swapped dimensions or margins can't go unnoticed.
  const PageSpec& p = spec.page;
  EXPECT_EQ(
      (std::array{p.width_mm, p.height_mm, p.margin_top_mm, p.margin_bottom_mm, p.margin_inner_mm, p.margin_outer_mm}),
      (std::array{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}));
  ASSERT_EQ(spec.blocks.size(), 6u);
  EXPECT_EQ(spec.blocks[0].style, BlockStyle::list_item);
  EXPECT_TRUE(spec.blocks[0].page_break_before);
  EXPECT_TRUE(spec.blocks[0].spans.at(0).bold);
  EXPECT_EQ(spec.blocks[0].marker, "2.");
  EXPECT_EQ(spec.blocks[0].level, 1);
  EXPECT_TRUE(spec.blocks[1].indent);
  EXPECT_TRUE(spec.blocks[2].drop_cap);
  EXPECT_TRUE(spec.blocks[3].small_caps);
  EXPECT_TRUE(spec.blocks[4].bare);
  // The array has seven elements, the last landing in bare; marker and level get none and the
  // block still decodes. Its span reads as text, bold, italic, so ["b",false,true] is italic only.
  const Block& from_array = spec.blocks[5];
  EXPECT_EQ(from_array.style, BlockStyle::subtitle);
  EXPECT_TRUE(from_array.bare);
  EXPECT_TRUE(from_array.spans.at(0).italic);
  EXPECT_FALSE(from_array.spans.at(0).bold);
}

TEST(PdfSpecDecoder, TakesIntegersArraysAndTheLaterOfRepeatedKeys) {
  // Array order is width, height, top, bottom, inner, outer. The top and bottom margins are equal
  // here, as are the inner and outer ones.
  const PdfSpec from_array = decode_spec(request_with("page", "[148,210,18,18,14,14]"));
  const PdfSpec from_fractions = decode_spec(request_with(
      "page",
      R"({"widthMm":148.0,"heightMm":210.0,"marginTopMm":18.0,"marginBottomMm":18.0,"marginInnerMm":14.0,"marginOuterMm":14.0})"));
  EXPECT_EQ(from_array.page.width_mm, from_fractions.page.width_mm);
  EXPECT_EQ(from_array.page.height_mm, 210);
  EXPECT_EQ(from_array.page.margin_bottom_mm, 18);
  EXPECT_EQ(from_array.page.margin_outer_mm, 14);

  // The replacement closes its own value and adds a second key, giving
  // "title":"Primeiro","title":"Segundo". A repeated key is not an error; the later value wins.
  EXPECT_EQ(decode_spec(request_with("title", R"("Primeiro","title":"Segundo")")).title, "Segundo");
}

struct OutcomeCase {
  const char* name;
  std::string request;
  std::string outcome;  // the rejection text, or "decoded"
};

// Compares whole messages, so any change in wording shows up here. The expectation is not fatal,
// so the remaining rows still run after a mismatch.
void expect_outcomes(std::span<const OutcomeCase> cases) {
  for (const auto& row : cases) {
    EXPECT_EQ(failure_of(row.request), row.outcome) << row.name;
  }
}

TEST(PdfSpecDecoder, RejectsMalformedRequestsWithTheDecodersMessage) {
  // A missing argument and a badly shaped one are wrapped in the same prefix; only the text after
  // the colon tells them apart.
  const std::string prefix = "invalid args `spec` for command `build_pdf`: ";
  // Null doesn't stand for an absent value: it is refused for the spec and for an optional flag
  // such as bold, though an enum written as an object requires it. Arrays that are too short and
  // too long get different messages. In the last row the block array with two elements is
  // acceptable, and it is the empty span inside it that fails for lack of text.
  const OutcomeCase cases[] = {
      {"no spec", R"({})", prefix + "command build_pdf missing required key spec"},
      {"null spec", R"({"spec":null})", prefix + "invalid type: null, expected struct PdfSpec"},
      {"no blocks", R"({"spec":{"title":"T","page":)" + page + R"(,"family":"serif","sizePt":11,"lineHeight":1.5}})",
       prefix + "missing field `blocks`"},
      {"family in capitals", request_with("family", R"("Serif")"),
       prefix + "unknown variant `Serif`, expected one of `serif`, `sans`, `mono`"},
      {"family object with a value", request_with("family", R"({"serif":1})"),
       prefix + "invalid type: integer `1`, expected unit"},
      {"family object with two keys", request_with("family", R"({"serif":null,"sans":null})"),
       prefix + "invalid length 2, expected map with a single key"},
      {"null bold", request_with("blocks", R"([{"style":"body","spans":[{"text":"x","bold":null}]}])"),
       prefix + "invalid type: null, expected a boolean"},
      {"unknown style", request_with("blocks", R"([{"style":"Body"}])"),
       prefix + "unknown variant `Body`, expected one of `title`, `subtitle`, `author`, `heading1`, `heading2`, "
                "`heading3`, `body`, `quote`, `listItem`, `separator`"},
      {"number as title", request_with("title", "5"), prefix + "invalid type: integer `5`, expected a string"},
      {"short page array", request_with("page", "[148,210,18,18,14]"),
       prefix + "invalid length 5, expected struct PageSpec with 6 elements"},
      {"long page array", request_with("page", "[148,210,18,18,14,14,1]"),
       prefix + "invalid length 7, expected fewer elements in array"},
      {"short span array", request_with("blocks", R"([["body",[[]]]])"),
       prefix + "invalid length 0, expected struct Span with 3 elements"},
  };
  expect_outcomes(cases);
}

// Numbers beyond what a float holds become infinite, and some finite ones overflow as soon as
// they are turned into points; either would reach the PDF as "inf" or "nan".
TEST(PdfSpecDecoder, RefusesNumbersNoPageCouldUse) {
  const std::string prefix = "invalid args `spec` for command `build_pdf`: invalid value: ";
  // The bounds are inclusive and symmetric: 5080 and -5080 decode, 5080.5 does not. 5080 mm / 25.4
  // × 72 = 14400 points, the same limit as for the type size. A margin of 3e38 mm still fits a
  // float, but times 72 / 25.4 it is about 8.5e38, above the float maximum of about 3.4e38. The
  // messages print "inf" because the range is checked after narrowing: -1e300 is finite as a
  // double and infinite as a float.
  const OutcomeCase cases[] = {
      {"width beyond float", request_with("page", "[1e39,210,18,18,14,14]"),
       prefix + "`widthMm` is inf, expected millimetres from -5080 to 5080"},
      {"negative height beyond float", request_with("page", "[148,-1e39,18,18,14,14]"),
       prefix + "`heightMm` is -inf, expected millimetres from -5080 to 5080"},
      {"finite margin that overflows in points", request_with("page", "[148,210,18,18,14,3e38]"),
       prefix + "`marginOuterMm` is 3e+38, expected millimetres from -5080 to 5080"},
      {"margin past the largest page", request_with("page", "[148,210,5080.5,18,14,14]"),
       prefix + "`marginTopMm` is 5080.5, expected millimetres from -5080 to 5080"},
      {"size beyond float", request_with("sizePt", "1e39"),
       prefix + "`sizePt` is inf, expected points from -14400 to 14400"},
      {"line height beyond float", request_with("lineHeight", "-1e300"),
       prefix + "`lineHeight` is -inf, expected a multiple of the type size from -1000 to 1000"},
      {"the largest page", request_with("page", "[5080,5080,18,18,14,14]"), "decoded"},
      // The typesetter, not the decoder, judges whether a page has a size.
      {"a page without size", request_with("page", "[0,-1,-5080,18,14,14]"), "decoded"},
      {"a zero type size", request_with("sizePt", "0"), "decoded"},
  };
  expect_outcomes(cases);
}

}  // namespace
}  // namespace fabulanos
