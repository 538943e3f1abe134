/*
 * Runs argument objects for export_epub through the decoder and compares one line of text per
 * request, which is either the decoded request written out by shown() or the message of the
 * CommandArgsError. Because both outcomes are plain strings, a single table covers accepted and
 * rejected input alike. The rows pin down the exact wording of the messages as well as which
 * argument is reported when several are wrong.
 */
#include "epub_export/epub_request_decoding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace fabulanos {
namespace {

// The decoded request written out plainly, so that one table covers every argument.
std::string shown(const ExportEpubArguments& request) {
  // The parts come in a fixed order and an optional part appears only when it is present, so an
  // argument left out and one given as null both leave no trace: base alone gives "title=T
  // chapters=".
  std::string text = "title=" + request.title + " chapters=";
  for (const EpubChapter& chapter : request.chapters) {
    // Only a false flag leaves a mark. The page ["C", "<p/>"] is shown as [C|<p/>|0], which proves
    // that both flags defaulted to true. Subheadings appear as a count, so their titles and
    // anchors are not compared.
    text += "[" + chapter.title + "|" + chapter.xhtml + (chapter.in_toc ? "" : "|not in toc") +
            (chapter.show_title ? "" : "|no title") + "|" + std::to_string(chapter.subheadings.size()) + "]";
  }
  // The word metadata is written even when nothing is set inside, which tells {} from null: the
  // first gives " metadata keywords=0 contributors=0", the second nothing.
  if (request.metadata) {
    const EpubMetadata& metadata = *request.metadata;
    text += " metadata";
    // Of the single values only the author and the series index are shown; a row about another
    // one, such as the publisher, needs it added here first.
    text += metadata.author ? " author=" + *metadata.author : "";
    // std::to_string writes a floating-point number with six decimals, hence index=2.000000 for
    // the integer 2 in the request.
    text += metadata.series_index ? " index=" + std::to_string(*metadata.series_index) : "";
    text += " keywords=" + std::to_string(metadata.keywords.size());
    text += " contributors=" + std::to_string(metadata.contributors.size());
  }
  if (request.cover_png) {
    text += " cover=";
    // Each byte is written as a decimal number followed by a dot, so 137, 80 comes out as 137.80.
    // and the borders between bytes stay visible.
    for (const auto byte : *request.cover_png) {
      text += std::to_string(byte) + ".";
    }
  }
  text += request.labels ? " labels=" + request.labels->table_of_contents : "";
  // Only the presence of a stylesheet is shown, not its text.
  text += request.stylesheet ? " stylesheet" : "";
  if (request.resources) {
    text += " resources=";
    for (const EpubResource& resource : *request.resources) {
      // The size stands in for the content: two bytes in a.png give "a.png:2.", and an empty array
      // is accepted as "b.woff:0.".
      text += resource.name + ":" + std::to_string(resource.bytes.size()) + ".";
    }
  }
  // True is the default, so only an explicit false is written; null and a missing key both leave
  // the contents page on and show nothing.
  text += request.contents_page ? "" : " no contents page";
  return text;
}

struct Row {
  const char* name;
  std::string request;   // the argument object without its braces
  std::string expected;  // shown() of the decoded request, or the rejection text
};

// The braces are left off so that a row can append further arguments to the text; the test adds
// them. This string and the next must stay above the table, since globals of one source are
// initialised in the order they are defined and the rows copy from them.
const std::string base = R"("title": "T", "chapters": [])";
const std::string page = R"("title": "T", "chapters": [{"title": "C", "xhtml": "<p/>"}])";

// The key is the top-level argument even when the fault lies deeper: a page without xhtml is
// reported under chapters, a contributor without role under metadata.
std::string invalid(const std::string& key) { return "invalid args `" + key + "` for command `export_epub`: "; }

// Null is fine for a whole optional argument and for a metadata value such as author, but not for
// fields with a default, such as inToc or keywords. Unknown keys are ignored, and a repeated key
// takes its last value. A structure may also come as an array in field order: a page needs at
// least two and at most five elements, whereas metadata needs all thirteen. A byte out of range is
// an "invalid value", while a fraction is an "invalid type", even 1.0. With several faults the
// title is reported before the chapters, and the chapters before the metadata.
const Row rows[] = {
    {"title and chapters only", base, "title=T chapters="},
    {"every optional argument null",
     base + R"(, "metadata": null, "coverPng": null, "labels": null, "stylesheet": null, "resources": null)",
     "title=T chapters="},
    {"keys no argument reads", base + R"(, "extra": [1, {"x": null}])", "title=T chapters="},
    {"no title, chapters wrong too", R"("chapters": 5)",
     invalid("title") + "command export_epub missing required key title"},
    {"title null", R"("title": null, "chapters": [])", invalid("title") + "invalid type: null, expected a string"},
    {"chapters null", R"("title": "T", "chapters": null)",
     invalid("chapters") + "invalid type: null, expected a sequence"},
    {"no chapters", R"("title": "T")", invalid("chapters") + "command export_epub missing required key chapters"},
    {"chapters and metadata both wrong", R"("title": "T", "chapters": [5], "metadata": 5)",
     invalid("chapters") + "invalid type: integer `5`, expected struct EpubChapter"},

    // Pages.
    {"page with title and markup only", page, "title=T chapters=[C|<p/>|0]"},
    {"page with every key",
     R"("title": "T", "chapters": [{"title": "C", "xhtml": "x", "inToc": false, "showTitle": false, "subheadings": [{"title": "S", "anchor": "h-1"}, ["S2", "h-2"]], "other": 1}])",
     "title=T chapters=[C|x|not in toc|no title|2]"},
    {"page with inToc null", R"("title": "T", "chapters": [{"title": "C", "xhtml": "", "inToc": null}])",
     invalid("chapters") + "invalid type: null, expected a boolean"},
    {"page with subheadings null", R"("title": "T", "chapters": [{"title": "C", "xhtml": "", "subheadings": null}])",
     invalid("chapters") + "invalid type: null, expected a sequence"},
    {"page without markup", R"("title": "T", "chapters": [{"title": "C"}])",
     invalid("chapters") + "missing field `xhtml`"},
    {"page title given twice", R"("title": "T", "chapters": [{"title": "A", "xhtml": "", "title": "B"}])",
     "title=T chapters=[B||0]"},
    {"page as two texts", R"("title": "T", "chapters": [["C", "<p/>"]])", "title=T chapters=[C|<p/>|0]"},
    {"page as one text", R"("title": "T", "chapters": [["C"]])",
     invalid("chapters") + "invalid length 1, expected struct EpubChapter with 5 elements"},
    {"page as six elements", R"("title": "T", "chapters": [["C", "x", true, true, [], 1]])",
     invalid("chapters") + "invalid length 6, expected fewer elements in array"},
    {"page as a text", R"("title": "T", "chapters": ["C"])",
     invalid("chapters") + "invalid type: string \"C\", expected struct EpubChapter"},
    {"subheading without anchor",
     R"("title": "T", "chapters": [{"title": "C", "xhtml": "", "subheadings": [{"title": "S"}]}])",
     invalid("chapters") + "missing field `anchor`"},
    {"subheading as one text", R"("title": "T", "chapters": [["C", "", true, true, [["S"]]]])",
     invalid("chapters") + "invalid length 1, expected struct EpubSubheading with 2 elements"},

    // Metadata.
    {"metadata empty", base + R"(, "metadata": {})", "title=T chapters= metadata keywords=0 contributors=0"},
    {"metadata author null", base + R"(, "metadata": {"author": null})",
     "title=T chapters= metadata keywords=0 contributors=0"},
    {"metadata author", base + R"(, "metadata": {"author": "Ana", "unknown": 5})",
     "title=T chapters= metadata author=Ana keywords=0 contributors=0"},
    {"metadata keywords null", base + R"(, "metadata": {"keywords": null})",
     invalid("metadata") + "invalid type: null, expected a sequence"},
    {"metadata contributors null", base + R"(, "metadata": {"contributors": null})",
     invalid("metadata") + "invalid type: null, expected a sequence"},
    {"series index an integer", base + R"(, "metadata": {"seriesIndex": 2})",
     "title=T chapters= metadata index=2.000000 keywords=0 contributors=0"},
    {"series index a text", base + R"(, "metadata": {"seriesIndex": "2"})",
     invalid("metadata") + "invalid type: string \"2\", expected f64"},
    {"metadata as thirteen elements",
     base + R"(, "metadata": [null, null, null, null, [], null, null, null, null, null, [], null, 1.5])",
     "title=T chapters= metadata index=1.500000 keywords=0 contributors=0"},
    {"metadata as twelve elements",
     base + R"(, "metadata": [null, null, null, null, [], null, null, null, null, null, [], null])",
     invalid("metadata") + "invalid length 12, expected struct EpubMetadata with 13 elements"},
    {"metadata as a text", base + R"(, "metadata": "x")",
     invalid("metadata") + "invalid type: string \"x\", expected struct EpubMetadata"},
    {"contributor without role", base + R"(, "metadata": {"contributors": [{"name": "Ana"}]})",
     invalid("metadata") + "missing field `role`"},
    {"contributor as one text", base + R"(, "metadata": {"contributors": [["Ana"]]})",
     invalid("metadata") + "invalid length 1, expected struct EpubContributor with 2 elements"},

    // Cover.
    {"cover bytes", base + R"(, "coverPng": [137, 80, 78, 71])", "title=T chapters= cover=137.80.78.71."},
    {"cover byte 256", base + R"(, "coverPng": [256])",
     invalid("coverPng") + "invalid value: integer `256`, expected u8"},
    {"cover byte -1", base + R"(, "coverPng": [-1])", invalid("coverPng") + "invalid value: integer `-1`, expected u8"},
    {"cover byte 1.5", base + R"(, "coverPng": [1.5])",
     invalid("coverPng") + "invalid type: floating point `1.5`, expected u8"},
    {"cover byte 1.0", base + R"(, "coverPng": [1.0])",
     invalid("coverPng") + "invalid type: floating point `1.0`, expected u8"},
    {"cover as Base64", base + R"(, "coverPng": "iVBORw0K")",
     invalid("coverPng") + "invalid type: string \"iVBORw0K\", expected a sequence"},

    // Labels.
    {"labels given", base + R"(, "labels": {"tableOfContents": "Contents"})", "title=T chapters= labels=Contents"},
    {"labels empty", base + R"(, "labels": {})", invalid("labels") + "missing field `tableOfContents`"},
    {"labels as one text", base + R"(, "labels": ["Contents"])", "title=T chapters= labels=Contents"},
    {"labels as an empty array", base + R"(, "labels": [])",
     invalid("labels") + "invalid length 0, expected struct EpubLabels with 1 element"},

    // Stylesheet and resources.
    {"stylesheet a number", base + R"(, "stylesheet": 5)",
     invalid("stylesheet") + "invalid type: integer `5`, expected a string"},
    {"resources",
     base + R"(, "resources": [{"name": "a.png", "mime": "image/png", "bytes": [1, 2]}, ["b.woff", "font/woff", []]])",
     "title=T chapters= resources=a.png:2.b.woff:0."},
    {"resource without bytes", base + R"(, "resources": [{"name": "a.png", "mime": "image/png"}])",
     invalid("resources") + "missing field `bytes`"},
    {"resource as null", base + R"(, "resources": [null])",
     invalid("resources") + "invalid type: null, expected struct EpubResource"},
    {"resources as an object", base + R"(, "resources": {})",
     invalid("resources") + "invalid type: map, expected a sequence"},
    // The contents page: asked for unless the request says otherwise.
    {"no contents page", base + R"(, "contentsPage": false)", "title=T chapters= no contents page"},
    {"contents page as null", base + R"(, "contentsPage": null)", "title=T chapters="},
    {"contents page a text", base + R"(, "contentsPage": "no")",
     invalid("contentsPage") + "invalid type: string \"no\", expected a boolean"},
};

TEST(DecodeExportEpubArguments, DecodesInOrderOrRejectsWithTheFirstFailure) {
  for (const Row& row : rows) {
    // Filled by exactly one of the two branches, so a request that decodes where a rejection is
    // expected shows its decoded form in the failure output.
    std::string outcome;
    try {
      outcome = shown(decode_export_epub_arguments(CommandArgs::from_json("{" + row.request + "}")));
    } catch (const CommandArgsError& error) {
      // Only CommandArgsError counts as a rejection. An exception of another type leaves the loop
      // and fails the test without trying the remaining rows.
      outcome = error.what();
    }
    // EXPECT rather than ASSERT lets the later rows run after a mismatch.
    EXPECT_EQ(outcome, row.expected) << row.name;
  }
}

}  // namespace
}  // namespace fabulanos
