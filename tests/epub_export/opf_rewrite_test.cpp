/*
 * Pins down how the package document inside a finished EPUB is rewritten, comparing whole strings
 * so that spacing and line ends count too. The text steps are driven by tables: each row holds an
 * input with its exact output, and its name is printed when the row fails. The archive step then
 * runs on small zips built in memory and leans on the text step, since the rewritten entry must
 * equal what patched_package_document gives for the same arguments. Bad input is told apart by
 * exception type.
 */
#include "epub_export/opf_rewrite.hpp"

#include <gtest/gtest.h>

#include <string>

#include "epub_export/epub_error.hpp"
#include "zip_export.hpp"
#include "zip_listing.hpp"

namespace fabulanos {
namespace {

// One call of patched_package_document with its full result. A subtitle of std::nullopt asks for
// no subtitle block, while an empty extra still lets the closing metadata tag be moved in by two
// spaces.
struct PatchRow {
  const char* name;
  std::string document;
  std::string extra;
  std::optional<std::string> subtitle;
  std::string expected;
};

// Has to stand above patch_rows: both are built at start-up in order of definition, and the first
// row copies this string. Its language has an id of the epub-creator form, and the patch changes
// the word but keeps the number, so epub-creator-2 becomes epub-language-2.
const std::string writer_document =
    "<metadata>\n    <dc:title>O &amp; Livro</dc:title>\n"
    "    <dc:language id=\"epub-creator-2\">pt</dc:language>\n</metadata>\n";

// The patches apply independently, and one that finds no place to act leaves the text as it was. A
// title that has attributes or lacks its closing tag gets no subtitle block, and without an end of
// the metadata section the extra lines are dropped without an error. Title text is already escaped
// in the document and must not be escaped again, whereas the subtitle arrives plain and has its
// ampersand escaped.
const PatchRow patch_rows[] = {
    {"nothing to add: two spaces before the end", writer_document, "", std::nullopt,
     "<metadata>\n    <dc:title>O &amp; Livro</dc:title>\n"
     "    <dc:language id=\"epub-language-2\">pt</dc:language>\n  </metadata>\n"},
    {"subtitle block, main title kept byte for byte", "<dc:title>O &amp; Livro</dc:title>\n</metadata>", "",
     "Sub & título",
     "<dc:title id=\"title\">O &amp; Livro</dc:title>\n"
     "    <meta refines=\"#title\" property=\"title-type\">main</meta>\n"
     "    <dc:title id=\"subtitle\">Sub &amp; título</dc:title>\n"
     "    <meta refines=\"#subtitle\" property=\"title-type\">subtitle</meta>\n  </metadata>"},
    {"only the first title gets the block", "<dc:title>A</dc:title><dc:title>B</dc:title>", "", "S",
     "<dc:title id=\"title\">A</dc:title>\n    <meta refines=\"#title\" property=\"title-type\">main</meta>\n"
     "    <dc:title id=\"subtitle\">S</dc:title>\n    <meta refines=\"#subtitle\" "
     "property=\"title-type\">subtitle</meta>"
     "<dc:title>B</dc:title>"},
    {"title tags with attributes get no subtitle",
     "<dc:title id=\"t\">A</dc:title>\n<dc:language id=\"epub-creator-1\">x"
     "</dc:language>\n</metadata>",
     "    <dc:publisher>P</dc:publisher>\n", "S",
     "<dc:title id=\"t\">A</dc:title>\n<dc:language id=\"epub-language-1\">x</dc:language>\n"
     "    <dc:publisher>P</dc:publisher>\n  </metadata>"},
    {"title without its closing tag", "<dc:title>A", "", "S", "<dc:title>A"},
    {"every language renamed, creators kept",
     "<dc:creator id=\"epub-creator-1\">A</dc:creator><dc:language id=\"epub-creator-2\">pt</dc:language>"
     "<dc:language id=\"epub-creator-3\">en</dc:language>",
     "", std::nullopt,
     "<dc:creator id=\"epub-creator-1\">A</dc:creator><dc:language id=\"epub-language-2\">pt</dc:language>"
     "<dc:language id=\"epub-language-3\">en</dc:language>"},
    {"extra metadata before the first end only", "<metadata>\n</metadata>\n</metadata>", "    <x/>\n", std::nullopt,
     "<metadata>\n    <x/>\n  </metadata>\n</metadata>"},
    {"no end of the metadata section", "<metadata>", "    <x/>\n", std::nullopt, "<metadata>"},
};

TEST(PatchedPackageDocument, AppliesTheThreePatches) {
  for (const PatchRow& row : patch_rows) {
    EXPECT_EQ(patched_package_document(row.document, row.extra, row.subtitle), row.expected) << row.name;
  }
}

// An empty expected string means that no line at all may be written for the metadata, not even a
// blank one.
struct ExtraRow {
  const char* name;
  EpubMetadata metadata;
  std::string expected;
};

EpubMetadata with_series(std::optional<std::string> series, std::optional<double> index) {
  EpubMetadata metadata;
  metadata.series = std::move(series);
  metadata.series_index = index;
  return metadata;
}

// The two lines every written series starts with, whatever its index. The calibre:series line
// can't join them, because a positive index puts its group-position line in between.
const std::string series_lines =
    "    <meta property=\"belongs-to-collection\" id=\"series\">Saga</meta>\n"
    "    <meta refines=\"#series\" property=\"collection-type\">series</meta>\n";

TEST(ExtraMetadataXml, WritesIsbnPublisherContributorsAndSeries) {
  EpubMetadata isbn;
  isbn.isbn = " 978-85-333-0227-3 ";
  isbn.publisher = "  Vento & Cia ";
  EpubMetadata blank_isbn;
  blank_isbn.isbn = "   ";
  EpubMetadata people;
  // Covers two rules at once. The blank name is skipped without using up a number, so Ana, Rui and
  // Bia become 1, 2 and 3. Roles match by exact case: "illustrator" gives a contributor with ill,
  // while "Illustrator" is not recognised and ends as a creator with aut.
  people.contributors = {{"Ana", "translator"}, {"  ", "author"}, {"Rui", "Illustrator"}, {"Bia", "illustrator"}};

  // The series rows show that an index is written only when it is above zero and the trimmed
  // series name is not empty. The number has to be plain decimal text: 2.5 stays 2.5, 3 gets no
  // fraction, and 1e21, which a double holds exactly, is spelled out in all 22 digits. Quotes stay
  // as they are in element text but become &quot; inside the content attribute.
  const ExtraRow rows[] = {
      {"nothing", EpubMetadata{}, ""},
      {"isbn and publisher trimmed and escaped", isbn,
       "    <dc:identifier id=\"isbn\">urn:isbn:978-85-333-0227-3</dc:identifier>\n"
       "    <meta refines=\"#isbn\" property=\"identifier-type\" scheme=\"onix:codelist5\">15</meta>\n"
       "    <dc:publisher>Vento &amp; Cia</dc:publisher>\n"},
      {"isbn of spaces", blank_isbn, ""},
      {"contributors numbered over those written, roles by exact text", people,
       "    <dc:contributor id=\"contributor-1\">Ana</dc:contributor>\n"
       "    <meta refines=\"#contributor-1\" property=\"role\" scheme=\"marc:relators\">trl</meta>\n"
       "    <dc:creator id=\"contributor-2\">Rui</dc:creator>\n"
       "    <meta refines=\"#contributor-2\" property=\"role\" scheme=\"marc:relators\">aut</meta>\n"
       "    <dc:contributor id=\"contributor-3\">Bia</dc:contributor>\n"
       "    <meta refines=\"#contributor-3\" property=\"role\" scheme=\"marc:relators\">ill</meta>\n"},
      {"series with quotes and ampersand", with_series(" A \"Saga\" & B ", 2.5),
       "    <meta property=\"belongs-to-collection\" id=\"series\">A \"Saga\" &amp; B</meta>\n"
       "    <meta refines=\"#series\" property=\"collection-type\">series</meta>\n"
       "    <meta refines=\"#series\" property=\"group-position\">2.5</meta>\n"
       "    <meta name=\"calibre:series\" content=\"A &quot;Saga&quot; &amp; B\"/>\n"
       "    <meta name=\"calibre:series_index\" content=\"2.5\"/>\n"},
      {"whole index", with_series("Saga", 3),
       series_lines + "    <meta refines=\"#series\" property=\"group-position\">3</meta>\n"
                      "    <meta name=\"calibre:series\" content=\"Saga\"/>\n"
                      "    <meta name=\"calibre:series_index\" content=\"3\"/>\n"},
      {"huge index never in exponent form", with_series("Saga", 1e21),
       series_lines + "    <meta refines=\"#series\" property=\"group-position\">1000000000000000000000</meta>\n"
                      "    <meta name=\"calibre:series\" content=\"Saga\"/>\n"
                      "    <meta name=\"calibre:series_index\" content=\"1000000000000000000000\"/>\n"},
      {"index 0", with_series("Saga", 0), series_lines + "    <meta name=\"calibre:series\" content=\"Saga\"/>\n"},
      {"negative index", with_series("Saga", -1),
       series_lines + "    <meta name=\"calibre:series\" content=\"Saga\"/>\n"},
      {"no index", with_series("Saga", std::nullopt),
       series_lines + "    <meta name=\"calibre:series\" content=\"Saga\"/>\n"},
      {"index without series", with_series("  ", 2), ""},
  };
  for (const ExtraRow& row : rows) {
    EXPECT_EQ(extra_metadata_xml(row.metadata), row.expected) << row.name;
  }
}

TEST(RewriteOpf, CopiesEveryOtherEntryRawAndDeflatesThePackageDocument) {
  const std::string opf = "<package><metadata>\n<dc:title>T</dc:title>\n</metadata></package>";
  // A long run of one letter shrinks greatly when deflated, so a change of compression on the way
  // would show in the compressed size. The same bytes go in once deflated and once stored to cover
  // both cases.
  const std::string page(5000, 'x');
  ZipArchiveWriter writer;
  writer.add("mimetype", std::string_view("application/epub+zip"), ZipCompression::stored);
  // Stored on purpose: the rewritten entry must come out deflated, so the method changes from 0 to
  // 8 and proves that the entry was written anew.
  writer.add("OEBPS/content.opf", opf, ZipCompression::stored);
  writer.add("OEBPS/page.xhtml", page, ZipCompression::deflated);
  writer.add("OEBPS/picture.png", page, ZipCompression::stored);
  const std::vector<std::uint8_t> original = writer.finish();

  const std::vector<std::uint8_t> rewritten = rewrite_opf(original, "    <x/>\n", "S");
  const auto before = list_zip(original);
  const auto after = list_zip(rewritten);
  // Stops the test here on a wrong count, because the checks below index the entries up to 3.
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0].name, "mimetype");
  EXPECT_EQ(after[0].method, 0);
  // A local zip header takes 30 bytes and the name "mimetype" 8 more, so the data starts at 38
  // only if the entry comes first and has no extra field.
  EXPECT_EQ(after[0].data_offset, 38u) << "mimetype must start at byte 38, as EPUB readers expect";
  EXPECT_EQ(after[1].name, "OEBPS/content.opf");
  EXPECT_EQ(after[1].method, 8);
  // In DOS format this is 1 January 1980: year offset 0, month 1 shifted left by 5 gives 32, plus
  // day 1 makes 33, or 0x21.
  EXPECT_EQ(after[1].dos_date, 0x0021);
  EXPECT_EQ(after[1].dos_time, 0x0000);
  // The entries other than the package document. Equal checksums and compressed sizes show that
  // their data was carried over without being packed again.
  for (const std::size_t raw : {0u, 2u, 3u}) {
    EXPECT_EQ(after[raw].name, before[raw].name);
    EXPECT_EQ(after[raw].method, before[raw].method);
    EXPECT_EQ(after[raw].crc, before[raw].crc);
    EXPECT_EQ(after[raw].compressed_size, before[raw].compressed_size);
    EXPECT_EQ(after[raw].dos_date, before[raw].dos_date);
  }
  const ZipArchiveReader reader(rewritten);
  EXPECT_EQ(reader.read_entry(1), patched_package_document(opf, "    <x/>\n", "S"));
  EXPECT_EQ(reader.read_entry(2), page);
  EXPECT_EQ(after[3].method, 0) << "a stored entry was compressed on the way";
}

TEST(RewriteOpf, FailsWithTheZipLibraryText) {
  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'};
  // Uses try and catch instead of EXPECT_THROW because the message itself is checked. FAIL covers
  // the case where nothing is thrown.
  try {
    rewrite_opf(garbage, "", std::nullopt);
    FAIL() << "no failure";
  } catch (const ZipError& error) {
    EXPECT_STREQ(error.what(), "Not a zip archive");
  }

  ZipArchiveWriter writer;
  // The byte E7 opens a three-byte sequence in UTF-8, but "<" follows it, so the text is not valid
  // UTF-8. The archive itself is sound, which is why the failure is an EpubError here and not a
  // ZipError.
  const std::string latin1 = "<dc:title>\xE7</dc:title>";
  writer.add("OEBPS/content.opf", latin1, ZipCompression::deflated);
  EXPECT_THROW(rewrite_opf(writer.finish(), "", std::nullopt), EpubError);
}

}  // namespace
}  // namespace fabulanos
