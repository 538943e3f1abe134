// Speed of export_epub on a long book, from the request's JSON text to the EPUB file's bytes:
// 400,000 words in 40 chapters, a 2 MB cover and 10 MB of resources (fonts and pictures).
// Run by hand on a Release build; not a test.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "epub_export/epub_export.hpp"
#include "epub_export/epub_request_decoding.hpp"

namespace {

// One generator feeds both byte_array() and word(), so the order of the calls in request_text()
// decides every word and byte of the book. The fixed seed gives each start of the program the same
// request, which keeps timings comparable; an extra draw anywhere shifts all that follows.
std::mt19937 random_numbers(7);

std::string byte_array(std::size_t count) {
  std::string json = "[";
  // A byte takes at most three digits and a comma, and the brackets add two, so the loop never
  // reallocates: three bytes of 255 give "[255,255,255]", 13 characters against 14 reserved.
  json.reserve(count * 4 + 2);
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) {
      json += ',';
    }
    json += std::to_string(random_numbers() % 256);
  }
  return json + "]";
}

std::string word() {
  static const char* const syllables[] = {"ma", "re", "to", "sa", "li", "ção", "pe", "dro", "ar", "nu", "vi", "des"};
  std::string text;
  const unsigned count = 1 + random_numbers() % 3;
  for (unsigned i = 0; i < count; ++i) {
    // The 12 is the length of `syllables` and has to change with it.
    text += syllables[random_numbers() % 12];
  }
  return text;
}

// One chapter of `words` words in paragraphs of about 100, as the front end writes it (JSON-escaped).
std::string chapter_markup(std::size_t words) {
  std::string markup = "<div class=\\\"chapter-body\\\">\\n";
  // Only the inner loop advances `written`, so 10,000 words come out as 100 paragraphs of 100, and
  // a count of 250 would end with a paragraph of 50.
  for (std::size_t written = 0; written < words;) {
    markup += "<p>";
    for (int i = 0; i < 100 && written < words; ++i, ++written) {
      markup += (i == 0 ? "" : " ") + word();
    }
    markup += ".</p>\\n";
  }
  return markup + "</div>";
}

std::string request_text() {
  std::string json = R"({"title":"Livro Longo","chapters":[)";
  for (int chapter = 1; chapter <= 40; ++chapter) {
    json += (chapter == 1 ? "" : ",");
    json += R"({"title":"Capítulo )" + std::to_string(chapter) + R"(","xhtml":")" + chapter_markup(10'000) +
            R"(","inToc":true,"showTitle":true,"subheadings":[]})";
  }
  json += R"(],"metadata":{"author":"Ana","subtitle":null,"language":"pt-BR","description":null,"keywords":[],)"
          R"("publishedAt":"2024-01-01","license":null,"identifier":null,"isbn":null,"publisher":null,)"
          R"("contributors":[],"series":null,"seriesIndex":null},)";
  json += R"("coverPng":)" + byte_array(2'000'000) + ",";
  json += R"("labels":{"tableOfContents":"Sumário"},"stylesheet":"p { margin: 0; }","resources":[)";
  const char* const fonts[] = {"lora-400.woff", "lora-400i.woff", "lora-700.woff", "lora-700i.woff"};
  for (const char* font : fonts) {
    // The trailing comma is valid because the pictures follow. Four fonts of 250,000 bytes plus
    // pictures of 5,000,000 and 4,000,000 make up the 10 MB.
    json += R"({"name":")" + std::string(font) + R"(","mime":"font/woff","bytes":)" + byte_array(250'000) + "},";
  }
  json += R"({"name":"worldmap.jpg","mime":"image/jpeg","bytes":)" + byte_array(5'000'000) + "},";
  json += R"({"name":"connectionmap.png","mime":"image/png","bytes":)" + byte_array(4'000'000) + "}]}";
  return json;
}

}  // namespace

int main() {
  const std::string request = request_text();
  std::vector<double> milliseconds;
  std::size_t book_size = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const auto args = fabulanos::CommandArgs::from_json(request);
    // Not const, so that its parts can be moved into export_epub(). That leaves the book used up,
    // which is why every run decodes the request again.
    auto book = fabulanos::decode_export_epub_arguments(args);
    const auto result = fabulanos::export_epub(book.title, std::move(book.chapters), std::move(book.metadata),
                                               std::move(book.cover_png), std::move(book.labels),
                                               std::move(book.stylesheet), std::move(book.resources));
    // Read before the result is inspected and before this run's objects are destroyed, so neither
    // counts in the time.
    const auto stop = std::chrono::steady_clock::now();
    if (const auto* error = std::get_if<std::string>(&result)) {
      std::fprintf(stderr, "export_epub failed: %s\n", error->c_str());
      return 1;
    }
    book_size = std::get<std::vector<std::uint8_t>>(result).size();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  // Taken before the sort, which loses the order of the runs. With five runs the median is then
  // the element at index 2.
  const double first = milliseconds[0];
  std::sort(milliseconds.begin(), milliseconds.end());
  std::printf(
      "export_epub, 400,000 words + 2 MB cover + 10 MB resources (%.1f MB of JSON -> %.1f MB EPUB): "
      "median %.0f ms, best %.0f ms, first %.0f ms\n",
      static_cast<double>(request.size()) / 1e6, static_cast<double>(book_size) / 1e6,
      milliseconds[milliseconds.size() / 2], milliseconds[0], first);
}
