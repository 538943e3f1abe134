/*
 * Packages small books in memory and reads single entries back out of the archive to compare them
 * with expected markup. A request starts as three_chapters(), minimal_book(), full_book() or an
 * empty ExportEpubArguments, is changed for the case at hand and goes through packaged();
 * entry_text() then fetches a page or the package document. Requests that must be refused go
 * through failure_of() instead, which returns the message. The tests cover page templates,
 * navigation, escaping, archive layout, metadata clean-up and resource names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "epub_export/epub_export.hpp"
#include "sample_books.hpp"
#include "zip_listing.hpp"

namespace fabulanos {
namespace {

// Opening of a page in a book without a language; with one, the root element gains xml:lang and
// lang, so this prefix no longer fits.
const std::string head_start =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">\n";

std::string opf_of(const std::vector<std::uint8_t>& book) { return entry_text(book, "OEBPS/content.opf"); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Takes the request by value because its members are moved on into export_epub. The result is a
// variant in which a string means failure; "no failure" stands for a finished book, so an
// unexpected success shows up as a text mismatch.
std::string failure_of(ExportEpubArguments book) {
  auto result =
      export_epub(book.title, std::move(book.chapters), std::move(book.metadata), std::move(book.cover_png),
                  std::move(book.labels), std::move(book.stylesheet), std::move(book.resources), book.contents_page);
  return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "no failure";
}

ExportEpubArguments three_chapters() {
  ExportEpubArguments book;
  book.title = "Livro";
  // The two flags are in_toc and show_title: B is kept out of the contents list, and C is listed
  // but shows no heading.
  book.chapters = {
      {"A", "<p>a</p>", true, true, {}}, {"B", "<p>b</p>", false, true, {}}, {"C", "<p>c</p>", true, false, {}}};
  return book;
}

TEST(ExportEpub, PagesFollowTheTemplates) {
  const auto book = packaged(three_chapters());
  // Page files are numbered over all chapters, not over the listed ones, so leaving out B gives
  // links to chapter_1 and chapter_3.
  EXPECT_EQ(entry_text(book, "OEBPS/toc.xhtml"),
            head_start +
                "<head><title>Sumário</title></head>\n<body><h1>Sumário</h1>\n<ul>\n"
                "<li><a href=\"chapter_1.xhtml\">A</a>\n</li>\n"
                "<li><a href=\"chapter_3.xhtml\">C</a>\n</li>\n"
                "</ul>\n</body>\n</html>");
  EXPECT_EQ(entry_text(book, "OEBPS/chapter_1.xhtml"),
            head_start + "<head><title>A</title></head>\n<body><h1>A</h1>\n<p>a</p></body>\n</html>");
  // Being unlisted only affects the lists: B still gets its own page and heading.
  EXPECT_EQ(entry_text(book, "OEBPS/chapter_2.xhtml"),
            head_start + "<head><title>B</title></head>\n<body><h1>B</h1>\n<p>b</p></body>\n</html>");
  // Without a heading the title survives in the head element, since a page needs a document title.
  EXPECT_EQ(entry_text(book, "OEBPS/chapter_3.xhtml"),
            head_start + "<head><title>C</title></head>\n<body><p>c</p></body>\n</html>");
  EXPECT_EQ(entry_text(book, "OEBPS/stylesheet.css"), "");
  const std::string nav = entry_text(book, "OEBPS/nav.xhtml");
  // The two entries are matched as one text with nothing between them, which also proves that B is
  // not listed.
  EXPECT_TRUE(contains(nav, "<li><a href=\"chapter_1.xhtml\">A</a></li>\n<li><a href=\"chapter_3.xhtml\">C</a></li>"))
      << nav;
}

TEST(ExportEpub, StylesheetIsLinkedFromEveryPage) {
  auto request = three_chapters();
  request.stylesheet = "p { margin: 0; }";
  const auto book = packaged(std::move(request));
  // The reference is relative, as the pages and the stylesheet lie in the same OEBPS folder.
  const std::string link = "<link rel=\"stylesheet\" type=\"text/css\" href=\"stylesheet.css\"/>";
  EXPECT_EQ(entry_text(book, "OEBPS/stylesheet.css"), "p { margin: 0; }");
  EXPECT_TRUE(contains(entry_text(book, "OEBPS/toc.xhtml"), "<head><title>Sumário</title>" + link + "</head>"));
  EXPECT_TRUE(contains(entry_text(book, "OEBPS/chapter_3.xhtml"), "<head><title>C</title>" + link + "</head>"));
}

TEST(ExportEpub, EveryPageCarriesTheBooksLanguage) {
  auto request = three_chapters();
  request.metadata = EpubMetadata{};
  // Blanks around the language are trimmed: the pages must say "pt-BR" in both attributes.
  request.metadata->language = " pt-BR ";
  const auto book = packaged(std::move(request));
  const std::string root =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
      "xml:lang=\"pt-BR\" lang=\"pt-BR\">";
  // The loop variable is a std::string so that "OEBPS/" + page joins strings; two character
  // pointers could not be added.
  for (const std::string page : {"toc", "nav", "chapter_1", "chapter_2", "chapter_3"}) {
    const std::string text = entry_text(book, "OEBPS/" + page + ".xhtml");
    EXPECT_TRUE(contains(text, root)) << page << ":\n" << text;
  }
}

TEST(ExportEpub, BookWithoutChaptersHasOnlyTheContentsPage) {
  ExportEpubArguments request;
  request.title = "Livro";
  // Replaces the default heading Sumário, both on the contents page and in the navigation entry
  // that points to it.
  request.labels = EpubLabels{"Contents"};
  const auto book = packaged(std::move(request));
  EXPECT_TRUE(contains(entry_text(book, "OEBPS/toc.xhtml"), "<body><h1>Contents</h1>\n<ul>\n</ul>\n</body>"));
  EXPECT_EQ(entry_text(book, "OEBPS/chapter_1.xhtml"), "");
  // A navigation list must hold at least one entry, so with no chapters it falls back to the
  // contents page.
  EXPECT_TRUE(
      contains(entry_text(book, "OEBPS/nav.xhtml"), "<ol>\n<li><a href=\"toc.xhtml\">Contents</a></li>\n</ol>"));
}

TEST(ExportEpub, BookWithoutContentsPageStartsWithItsFirstPageAndKeepsItsNavigation) {
  auto request = three_chapters();
  request.contents_page = false;
  const auto book = packaged(std::move(request));
  EXPECT_EQ(entry_text(book, "OEBPS/toc.xhtml"), "");
  const std::string opf = opf_of(book);
  EXPECT_FALSE(contains(opf, "toc.xhtml")) << opf;
  const std::string nav = entry_text(book, "OEBPS/nav.xhtml");
  // The match starts at <ol>, so it also proves that no entry for the contents page comes before
  // the first chapter.
  EXPECT_TRUE(
      contains(nav, "<ol>\n<li><a href=\"chapter_1.xhtml\">A</a></li>\n<li><a href=\"chapter_3.xhtml\">C</a></li>"))
      << nav;
}

TEST(ExportEpub, BookWithNothingListedKeepsItsContentsPageForTheNavigation) {
  ExportEpubArguments request;
  request.title = "Livro";
  // The only chapter has in_toc set to false, so the navigation would have no entry of its own.
  request.chapters = {{"A", "<p>a</p>", false, true, {}}};
  // This wish is overridden here: the navigation needs a target, and the contents page is the one
  // left.
  request.contents_page = false;
  const auto book = packaged(std::move(request));
  EXPECT_TRUE(contains(entry_text(book, "OEBPS/nav.xhtml"), "<li><a href=\"toc.xhtml\">Sumário</a></li>"));
}

TEST(ExportEpub, TextsAreEscapedOnceWhereverTheyGo) {
  ExportEpubArguments request;
  request.title = "Livro";
  // The second title is the literal text &amp; and not an escaped ampersand. It must come out as
  // &amp;amp;, which shows that text already looking escaped is not passed through.
  request.chapters = {{"A & <B>", "", true, true, {{"S & T", "x\"y"}}}, {"&amp;", "", true, true, {}}};
  const auto book = packaged(std::move(request));
  const std::string toc = entry_text(book, "OEBPS/toc.xhtml");
  EXPECT_TRUE(contains(toc, "<li><a href=\"chapter_1.xhtml\">A &amp; &lt;B&gt;</a>")) << toc;
  // The anchor stands in an attribute, so its quote is escaped too.
  EXPECT_TRUE(contains(toc, "<li><a href=\"chapter_1.xhtml#x&quot;y\">S &amp; T</a></li>")) << toc;
  EXPECT_TRUE(contains(entry_text(book, "OEBPS/chapter_1.xhtml"),
                       "<title>A &amp; &lt;B&gt;</title></head>\n<body><h1>A &amp; &lt;B&gt;</h1>"));
  EXPECT_TRUE(contains(entry_text(book, "OEBPS/chapter_2.xhtml"), "<h1>&amp;amp;</h1>"));
  const std::string nav = entry_text(book, "OEBPS/nav.xhtml");
  EXPECT_TRUE(contains(nav, "<a href=\"chapter_1.xhtml\">A &amp; &lt;B&gt;</a>")) << nav;
  EXPECT_TRUE(contains(nav, "<a href=\"chapter_1.xhtml#x&quot;y\">S &amp; T</a>")) << nav;
}

TEST(ExportEpub, ArchiveStartsWithTheStoredMimetype) {
  const auto book = packaged(full_book());
  const auto entries = list_zip(book);
  // Guards the fixed indexes 0 to 2 below.
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "mimetype");
  // Method 0 is stored and 8 is deflate. EPUB wants the mimetype entry first and uncompressed, so
  // that a reader can recognise the format from fixed byte positions.
  EXPECT_EQ(entries[0].method, 0);
  // A local zip header has 30 bytes and the name "mimetype" 8, so the data starts at 38 only if
  // the header has no extra field.
  EXPECT_EQ(entries[0].data_offset, 38u);
  EXPECT_EQ(entry_text(book, "mimetype"), "application/epub+zip");
  EXPECT_EQ(entries[1].name, "META-INF/container.xml");
  EXPECT_EQ(entries[2].name, "OEBPS/content.opf");
  for (const ZipListingEntry& entry : entries) {
    // A fixed date instead of the current one. In the packed DOS format this is day 1, month 1 of
    // year 0, which counts from 1980.
    EXPECT_EQ(entry.dos_date, 0x0021) << entry.name;
    if (entry.name.ends_with(".xhtml") || entry.name.ends_with(".opf")) {
      EXPECT_EQ(entry.method, 8) << entry.name;
    }
    if (entry.name.ends_with(".png")) {
      EXPECT_EQ(entry.method, 0) << entry.name << ": pictures are compressed already";
    }
  }
}

// One spelling of an identifier and whether it counts as a UUID. The accepted spellings all name
// the same UUID, so a single expected text serves for them.
struct IdentifierRow {
  const char* name;
  const char* identifier;
  bool accepted;
};

const IdentifierRow identifier_rows[] = {
    {"hyphenated", "123e4567-e89b-12d3-a456-426614174000", true},
    {"upper case in braces", "{123E4567-E89B-12D3-A456-426614174000}", true},
    {"after urn:uuid:", "urn:uuid:123e4567-e89b-12d3-a456-426614174000", true},
    {"32 digits", "123e4567e89b12d3a456426614174000", true},
    {"three digits", "123", false},
    {"hyphens misplaced", "123e4567e-89b-12d3-a456-426614174000", false},
};

TEST(ExportEpub, IdentifierIsTakenOnlyWhenItIsAUuid) {
  // Matches a newly made identifier. The fixed 4 at the start of the third group is the version
  // digit of a random UUID; the pattern ends after that group, since the rest varies.
  const std::regex random_identifier(R"(<dc:identifier id="pub-id">urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-)");
  for (const IdentifierRow& row : identifier_rows) {
    auto request = minimal_book();
    request.metadata = EpubMetadata{};
    request.metadata->identifier = row.identifier;
    const std::string opf = opf_of(packaged(std::move(request)));
    if (row.accepted) {
      // Braces, capitals, the urn:uuid: prefix and missing hyphens are all normalised to the
      // lower-case hyphenated form.
      EXPECT_TRUE(contains(opf, "urn:uuid:123e4567-e89b-12d3-a456-426614174000</dc:identifier>")) << row.name;
    } else {
      // A text that is no UUID does not fail the export; it is replaced by a random one.
      EXPECT_TRUE(std::regex_search(opf, random_identifier)) << row.name << "\n" << opf;
    }
  }
}

TEST(ExportEpub, PublicationDateIsTakenOnlyWhenItIsADay) {
  // A null second value means that no date is written. Single-digit parts are accepted and padded,
  // so 2023-5-1 becomes 2023-05-01, but the day must exist: February 29 passes in 2024 and not in
  // 2023. A time after the day or a blank before it also drops the date.
  const std::pair<const char*, const char*> rows[] = {
      {"2023-05-01", "<dc:date>2023-05-01T00:00:00Z</dc:date>"},
      {"2024-02-29", "<dc:date>2024-02-29T00:00:00Z</dc:date>"},
      {"2023-5-1", "<dc:date>2023-05-01T00:00:00Z</dc:date>"},
      {"2023-02-29", nullptr},
      {"2023-02-30", nullptr},
      {"2023-13-01", nullptr},
      {"2023-05-01T10:00", nullptr},
      {" 2023-05-01", nullptr},
  };
  for (const auto& [date, expected] : rows) {
    auto request = minimal_book();
    request.metadata = EpubMetadata{};
    request.metadata->published_at = date;
    const std::string opf = opf_of(packaged(std::move(request)));
    if (expected != nullptr) {
      EXPECT_TRUE(contains(opf, expected)) << date;
    } else {
      // Looks for the bare element, so a date written in any other form would fail as well.
      EXPECT_FALSE(contains(opf, "<dc:date>")) << date;
    }
  }
}

// The package document without the lines that change from one export to the next.
std::string stable_opf(const std::vector<std::uint8_t>& book) {
  // Removes the identifier, whose 36 characters are 32 digits and 4 hyphens, and the modification
  // time. Both differ between two exports of the same book, so comparing the documents directly
  // would fail.
  static const std::regex changing(R"(urn:uuid:[0-9a-f-]{36}|<meta property="dcterms:modified">[^<]*</meta>)");
  return std::regex_replace(opf_of(book), changing, "");
}

TEST(ExportEpub, EmptyMetadataPackagesLikeNoMetadata) {
  auto with_empty = minimal_book();
  with_empty.metadata = EpubMetadata{};
  with_empty.metadata->author = "";
  // Two keywords rather than none, so that empty entries inside a list are covered as well as an
  // empty single value.
  with_empty.metadata->keywords = {"", ""};
  const std::string opf = stable_opf(packaged(minimal_book()));
  EXPECT_EQ(stable_opf(packaged(std::move(with_empty))), opf);
  // Only the title, the writer's own entries, and two more spaces before the end.
  EXPECT_TRUE(contains(opf,
                       "    <dc:title>Livro</dc:title>\n    <dc:language id=\"epub-language-1\">und</dc:language>\n"
                       "    \n  </metadata>"))
      << opf;
}

// Faults a book would have if the packager wrote every text as it came, each of which epubcheck
// reports (or which make the book unreadable): blank elements, a missing language, characters XML
// forbids, a page without a document title, a contents entry without text.
struct MendRow {
  const char* name;
  // Edits a fresh minimal_book() in place before it is packaged, so no row sees the changes of
  // another.
  std::function<void(ExportEpubArguments&)> change;
  // Path inside the archive of the one entry that is searched.
  std::string entry;
  std::vector<std::string> present;
  // Parts that must not occur anywhere in the entry, so a short text such as "und" rules out every
  // place it could stand.
  std::vector<std::string> absent;
};

// Blank means empty or white space only. Such a value is left out altogether, or replaced where
// something has to stand: the language becomes und, and a page's document title becomes the
// book's. Other metadata values keep their outer blanks, apart from the trimmed language.
// Characters that XML 1.0 forbids are removed and the text around them is joined.
const MendRow mend_rows[] = {
    {"no language is undetermined",
     [](ExportEpubArguments&) {},
     "OEBPS/content.opf",
     {"<dc:language id=\"epub-language-1\">und</dc:language>"},
     {}},
    {"blank metadata values are left out",
     [](ExportEpubArguments& book) {
       book.title = " \t";
       book.metadata = EpubMetadata{};
       book.metadata->author = "   ";
       book.metadata->description = "\n";
       book.metadata->license = " ";
       // The blank in the middle must vanish without a gap: the expected text has a and b on
       // consecutive lines.
       book.metadata->keywords = {"a", " ", "b"};
       book.metadata->language = "  ";
     },
     "OEBPS/content.opf",
     {"<dc:subject>a</dc:subject>\n    <dc:subject>b</dc:subject>\n", ">und</dc:language>"},
     {"<dc:title", "<dc:creator", "<dc:description", "<dc:rights", "<dc:subject> </dc:subject>"}},
    {"values are otherwise kept as given",
     [](ExportEpubArguments& book) {
       book.metadata = EpubMetadata{};
       book.metadata->author = " Ana ";
       book.metadata->language = "pt";
     },
     "OEBPS/content.opf",
     {"<dc:creator id=\"epub-creator-1\"> Ana </dc:creator>", ">pt</dc:language>"},
     {"und"}},
    {"page without a title takes the book's as its document title",
     [](ExportEpubArguments& book) { book.chapters[0].title = ""; },
     "OEBPS/chapter_1.xhtml",
     {"<head><title>Livro</title></head>\n<body><h1></h1>\n"},
     {}},
    {"contents entry without text is not listed",
     [](ExportEpubArguments& book) {
       // The blank title removes the page from the list but not from the book, so the chapter
       // added next is still chapter_2.
       book.chapters[0].title = " ";
       // Only the subheading with a text is listed; its sibling h-1 is dropped without taking the
       // chapter's entry along.
       book.chapters.push_back({"Dois", "", true, true, {{"", "h-1"}, {"Sub", "h-2"}}});
     },
     "OEBPS/toc.xhtml",
     {"<ul>\n<li><a href=\"chapter_2.xhtml\">Dois</a>\n<ul>\n<li><a "
      "href=\"chapter_2.xhtml#h-2\">Sub</a></li>\n</ul>\n"},
     {"chapter_1.xhtml", "#h-1"}},
    {"navigation entry without text is not listed",
     [](ExportEpubArguments& book) {
       book.chapters.push_back({"Dois", "", true, true, {{" ", "h-1"}}});
     },
     "OEBPS/nav.xhtml",
     {"<li><a href=\"chapter_2.xhtml\">Dois</a></li>"},
     {"#h-1"}},
    {"characters XML forbids are dropped from metadata",
     [](ExportEpubArguments& book) {
       book.title = "Li\x01vro";
       book.metadata = EpubMetadata{};
       book.metadata->author = "Ana\vMaria";
       book.metadata->publisher = "Ven\x1Fto";
       book.metadata->subtitle = "Sub\x02";
     },
     "OEBPS/content.opf",
     {"<dc:title id=\"title\">Livro</dc:title>", ">AnaMaria</dc:creator>", "<dc:publisher>Vento</dc:publisher>",
      "<dc:title id=\"subtitle\">Sub</dc:title>"},
     {"\x01", "\v", "\x1F", "\x02"}},
    {"characters XML forbids are dropped from pages",
     [](ExportEpubArguments& book) {
       book.chapters[0].title = "Cap\x08";
       // The literal is split because \x07b would be read as one escape, 0x7B. The three bytes at
       // the end are U+FFFF in UTF-8, which XML forbids although the encoding itself is well
       // formed.
       book.chapters[0].xhtml =
           "<p>a\x07"
           "b\xEF\xBF\xBF</p>";
     },
     "OEBPS/chapter_1.xhtml",
     {"<title>Cap</title>", "<h1>Cap</h1>\n<p>ab</p>"},
     {"\x07", "\x08", "\xEF\xBF\xBF"}},
};

TEST(ExportEpub, MendsWhatWouldMakeTheBookInvalid) {
  for (const MendRow& row : mend_rows) {
    auto request = minimal_book();
    row.change(request);
    // A new book is packaged for each row, and a change that makes the export fail would be
    // noticed here rather than in the searches below.
    const std::string text = entry_text(packaged(std::move(request)), row.entry);
    for (const std::string& part : row.present) {
      EXPECT_TRUE(contains(text, part)) << row.name << ": missing " << part << "\n" << text;
    }
    for (const std::string& part : row.absent) {
      EXPECT_FALSE(contains(text, part)) << row.name << ": has " << part << "\n" << text;
    }
  }
}

TEST(ExportEpub, RefusesResourceNamesOutsideTheBookOrAlreadyTaken) {
  // Two kinds of refusal. A name is not allowed when it is empty, starts with a slash, or contains
  // a backslash, a zero byte, an empty part, or a "." or ".." part. It is already used when the
  // book or an earlier resource has it; my-content.opf counts as used too. The zero byte needs the
  // explicit length 3, as a plain literal would end at "a", and the message shows it as a
  // backslash and a 0.
  const std::pair<std::string, std::string> rows[] = {
      {"../x.png", "resource name not allowed in an EPUB: ../x.png"},
      {"/etc/x.png", "resource name not allowed in an EPUB: /etc/x.png"},
      {"fonts/../../x", "resource name not allowed in an EPUB: fonts/../../x"},
      {"a\\b.png", "resource name not allowed in an EPUB: a\\b.png"},
      {"a//b.png", "resource name not allowed in an EPUB: a//b.png"},
      {"./a.png", "resource name not allowed in an EPUB: ./a.png"},
      {"", "resource name not allowed in an EPUB: "},
      {std::string("a\0b", 3), "resource name not allowed in an EPUB: a\\0b"},
      {"cover.png", "resource name already used in the EPUB: cover.png"},
      {"stylesheet.css", "resource name already used in the EPUB: stylesheet.css"},
      {"toc.xhtml", "resource name already used in the EPUB: toc.xhtml"},
      {"chapter_1.xhtml", "resource name already used in the EPUB: chapter_1.xhtml"},
      {"nav.xhtml", "resource name already used in the EPUB: nav.xhtml"},
      {"toc.ncx", "resource name already used in the EPUB: toc.ncx"},
      {"my-content.opf", "resource name already used in the EPUB: my-content.opf"},
      {"lora.woff", "resource name already used in the EPUB: lora.woff"},
  };
  for (const auto& [name, expected] : rows) {
    auto request = minimal_book();
    // A cover and a stylesheet are given so that the rows naming cover.png and stylesheet.css meet
    // a book that has both.
    request.cover_png = tiny_png();
    request.stylesheet = "";
    // The name under test comes second, behind a valid font, so the row lora.woff is a clash
    // between two resources rather than with the book's own entries.
    request.resources = std::vector<EpubResource>{{"lora.woff", "font/woff", {1}}, {name, "image/png", tiny_png()}};
    EXPECT_EQ(failure_of(std::move(request)), expected) << name;
  }

  auto in_folder = minimal_book();
  // Subfolders are allowed as long as the name stays inside the book. The name chapter_2.xhtml is
  // free because the minimal book has a single page, and a resource without bytes is accepted.
  in_folder.resources = std::vector<EpubResource>{{"fonts/lora.woff", "font/woff", {1, 2}},
                                                  {"chapter_2.xhtml", "application/xhtml+xml", {}}};
  const auto book = packaged(std::move(in_folder));
  // The content must arrive unchanged, below OEBPS and with its folder kept.
  EXPECT_EQ(entry_text(book, "OEBPS/fonts/lora.woff"), "\x01\x02");
  EXPECT_TRUE(contains(opf_of(book), "href=\"fonts/lora.woff\" media-type=\"font/woff\""));
}

}  // namespace
}  // namespace fabulanos
