/*
 * Builds sample export requests and runs them through the real packager, so that tests can look at
 * the finished archive. A request goes from full_book or minimal_book into packaged, and the bytes
 * it returns go into entry_text to read one entry back. The parts of the full request refer to
 * each other by name, so a change to one of them often needs a matching change elsewhere.
 */
#include "sample_books.hpp"

#include <gtest/gtest.h>

#include "epub_export/epub_export.hpp"
#include "zip_export.hpp"

namespace fabulanos {

std::vector<std::uint8_t> tiny_png() {
  return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
          0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
          0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
          0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
}

// Several values are untidy on purpose, so that trimming, escaping and skipping have something to
// act on: spaces around the subtitle and ISBN, an empty keyword, a contributor without a name, and
// markup characters in the title and series.
ExportEpubArguments full_book() {
  ExportEpubArguments book;
  book.title = "O Livro & <Outros>";
  // The links inside the chapters have to stay in step. The subheading list names h-1 and h-2,
  // which are the ids of the h2 elements, and the note reference points to the id of the aside in
  // the same chapter.
  book.chapters = {
      {"Folha de rosto",
       "<div class=\"titlepage\">\n<h1 class=\"titlepage-title\">O Livro</h1>\n</div>",
       false,
       false,
       {}},
      {"Capítulo 1",
       "<div class=\"chapter-body\">\n<h2 id=\"h-1\">Parte um</h2>\n<p>Ela viu <a epub:type=\"noteref\" "
       "href=\"#note-e1-c1\">Ana</a> no cais.</p>\n<h2 id=\"h-2\">Parte dois</h2>\n<p>Fim.</p>\n</div>\n"
       "<aside epub:type=\"footnote\" id=\"note-e1-c1\"><p><strong>Ana</strong> — A capitã.</p></aside>",
       true,
       true,
       {{"Parte um", "h-1"}, {"Parte dois", "h-2"}}},
      {"Capítulo 2", "<div class=\"chapter-body\">\n<p>Outro dia.</p>\n</div>", true, true, {}},
      {"Mapa de conexões",
       "<div class=\"connectionmap\"><img src=\"connectionmap.png\" alt=\"Mapa de conexões\"/></div>",
       true,
       true,
       {}},
  };
  EpubMetadata metadata;
  metadata.author = "Rita Alves";
  metadata.subtitle = "  Sub & título ";
  metadata.language = "pt-BR";
  metadata.description = "Uma história de portos.";
  metadata.keywords = {"mar", "", "aventura"};
  metadata.published_at = "2023-05-01";
  metadata.license = "Todos os direitos reservados";
  metadata.identifier = "{123E4567-E89B-12D3-A456-426614174000}";
  metadata.isbn = " 978-85-333-0227-3 ";
  metadata.publisher = "Editora Vento";
  metadata.contributors = {{"Ana", "translator"}, {"  ", "author"}, {"Rui", "Illustrator"}, {"Bia", "illustrator"}};
  metadata.series = "A \"Saga\" & B";
  metadata.series_index = 2.5;
  book.metadata = metadata;
  book.cover_png = tiny_png();
  book.labels = EpubLabels{"Contents"};
  book.stylesheet =
      "@font-face { font-family: \"Lora\"; src: url(\"lora-400.woff\") format(\"woff\"); font-weight: 400; "
      "font-style: normal; }\nbody { font-family: \"Lora\", serif; }";
  // Only the start looks like a WOFF file; the rest is zeros up to 64 bytes. That is enough for
  // packing, but the font can't be rendered.
  std::vector<std::uint8_t> font = {'w', 'O', 'F', 'F', 0, 1, 0, 0};
  font.resize(64, 0);
  // These names must match their uses: the stylesheet loads lora-400.woff and the last chapter
  // shows connectionmap.png.
  book.resources =
      std::vector<EpubResource>{{"lora-400.woff", "font/woff", font}, {"connectionmap.png", "image/png", tiny_png()}};
  return book;
}

ExportEpubArguments minimal_book() {
  ExportEpubArguments book;
  book.title = "Livro";
  book.chapters = {{"Capítulo", "<p>Olá.</p>", true, true, {}}};
  return book;
}

// Takes the request by value so that its parts can be moved into the packager without touching the
// caller's object.
std::vector<std::uint8_t> packaged(ExportEpubArguments book) {
  auto result =
      export_epub(book.title, std::move(book.chapters), std::move(book.metadata), std::move(book.cover_png),
                  std::move(book.labels), std::move(book.stylesheet), std::move(book.resources), book.contents_page);
  if (const auto* error = std::get_if<std::string>(&result)) {
    // Records the failure without ending the test, so the caller carries on with an empty vector.
    ADD_FAILURE() << "export_epub failed: " << *error;
    return {};
  }
  return std::get<std::vector<std::uint8_t>>(std::move(result));
}

// Compares full entry names, case included, and returns the first match, so only that entry is
// unpacked. An entry that exists but is empty gives the same result as a missing one.
std::string entry_text(const std::vector<std::uint8_t>& archive, const std::string& name) {
  const ZipArchiveReader reader(archive);
  for (std::size_t index = 0; index < reader.entry_count(); ++index) {
    if (reader.entry_name(index) == name) {
      return reader.read_entry(index);
    }
  }
  return {};
}

}  // namespace fabulanos
