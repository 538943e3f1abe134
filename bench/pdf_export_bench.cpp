// Times the PDF typesetter from the JSON request text of `build_pdf` to the PDF bytes, for a
// generated long novel and a shorter book, and the layout alone, and reports the process's peak memory. Run by hand
// on a Release build: pdf_export_bench [runs]

#include <sys/resource.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "command_args/decode_command_argument.hpp"
#include "pdf_export/font_metrics.hpp"
#include "pdf_export/layout.hpp"
#include "pdf_export/pdf_build.hpp"
#include "pdf_export/pdf_spec_decoder.hpp"

namespace {

using namespace fabulanos;

// text() puts these words into JSON strings unescaped, so an entry must not hold a straight quote,
// a backslash or a control character; the curly quotes are harmless. Accented letters and attached
// punctuation take the text beyond plain ASCII. Adding or removing an entry changes the words
// picked throughout the book.
const char* const vocabulary[] = {
    "a",        "o",         "de",      "que",      "e",         "do",         "da",      "em",      "um",
    "para",     "com",       "não",     "uma",      "os",        "no",         "se",      "na",      "por",
    "mais",     "as",        "dos",     "como",     "mas",       "ao",         "ele",     "das",     "à",
    "seu",      "sua",       "ou",      "quando",   "muito",     "nos",        "já",      "eu",      "também",
    "só",       "pelo",      "pela",    "até",      "isso",      "ela",        "entre",   "depois",  "sem",
    "mesmo",    "aos",       "seus",    "quem",     "nas",       "me",         "esse",    "eles",    "você",
    "coração",  "manhã",     "canção",  "oração",   "cidade",    "floresta",   "memória", "sombra",  "pássaro",
    "estrada",  "silêncio",  "janela",  "montanha", "história",  "vento",      "caminho", "navio",   "palavra",
    "segredo",  "lâmpada",   "relógio", "espelho",  "fronteira", "tempestade", "saudade", "ninguém", "âncora",
    "“disse”",  "ela,",      "ele.",    "noite;",   "dia:",      "—",          "sempre…", "pensou",  "olhou",
    "caminhou", "respondeu", "lembrou", "esqueceu", "encontrou", "perdeu",     "voltou",  "partiu",  "ficou",
};

class BookWriter {
 public:
  explicit BookWriter(unsigned seed) : random_(seed) {}

  // A JSON request of about `words` words: chapters that open with a heading, a drop capital
  // and small capitals, body paragraphs with italic and bold runs, quotes, subheadings and
  // scene separators.
  std::string request(std::size_t words) {
    std::string blocks;
    // The count starts over for each request but the generator does not, so a second request from
    // the same writer would be a different book.
    written_ = 0;
    int chapter = 0;
    add_block(blocks, R"({"style":"title","bare":true,"spans":[{"text":"O Livro das Marés"}]})");
    add_block(blocks, R"({"style":"author","bare":true,"spans":[{"text":"Conceição Albuquerque"}]})");
    // Only words made by spans() count towards the goal; the title, author, chapter headings and
    // separators do not. The check comes before a block is added, so the book can run over: at
    // 99,999 of 100,000 words, a body paragraph of 179 ends it at 100,178.
    while (written_ < words) {
      ++chapter;
      add_block(blocks, R"({"style":"heading1","pageBreakBefore":true,"spans":[{"text":"Capítulo )" +
                            std::to_string(chapter) + R"("}]})");
      add_block(blocks, R"({"style":"body","dropCap":true,"smallCaps":true,"spans":)" + spans(90) + "}");
      const int paragraphs = 20 + static_cast<int>(random_() % 20);
      for (int i = 0; i < paragraphs && written_ < words; ++i) {
        // Of 20 equally likely values, one each gives a separator, a subheading and a quote, and
        // the other 17 give a body paragraph of 60 to 179 words.
        const unsigned kind = random_() % 20;
        if (kind == 0) {
          add_block(blocks, R"({"style":"separator","spans":[{"text":"❧"}]})");
        } else if (kind == 1) {
          add_block(blocks, R"({"style":"heading2","spans":)" + spans(5) + "}");
        } else if (kind == 2) {
          add_block(blocks, R"({"style":"quote","spans":)" + spans(40) + "}");
        } else {
          add_block(blocks, R"({"style":"body","indent":true,"spans":)" + spans(60 + random_() % 120) + "}");
        }
      }
    }
    return R"({"spec":{"title":"O Livro das Marés","author":"Conceição Albuquerque",)"
           R"("page":{"widthMm":152.4,"heightMm":228.6,"marginTopMm":20,"marginBottomMm":20,)"
           R"("marginInnerMm":20,"marginOuterMm":16},"family":"serif","sizePt":11,"lineHeight":1.5,)"
           R"("runningHead":"O Livro das Marés","pageNumbers":true,"blocks":[)" +
           blocks + "]}}";
  }

 private:
  static void add_block(std::string& blocks, const std::string& block) {
    if (!blocks.empty()) {
      blocks += ',';
    }
    blocks += block;
  }

  // Runs of plain text with an occasional italic or bold run.
  std::string spans(std::size_t words) {
    std::string spans = "[";
    std::size_t left = words;
    while (left > 0) {
      // A run has 3 to 27 words, cut to what is left, so the runs add up to exactly `words`: five
      // words may come out as 3 and 2. One style value in eight makes the run italic and one in
      // eight bold.
      const std::size_t run = std::min<std::size_t>(left, 3 + random_() % 25);
      const unsigned style = random_() % 8;
      // A length above 1 means that a run already follows the opening bracket, so this one needs a
      // comma.
      spans += spans.size() > 1 ? "," : "";
      spans += R"({"text":")" + text(run) + "\"";
      spans += style == 0 ? R"(,"italic":true)" : style == 1 ? R"(,"bold":true)" : "";
      spans += "}";
      left -= run;
    }
    written_ += words;
    return spans + "]";
  }

  std::string text(std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
      text += vocabulary[random_() % std::size(vocabulary)];
      // The space after the last word stays, since it is what separates this run from the next
      // one.
      text += ' ';
    }
    return text;
  }

  std::mt19937 random_;
  std::size_t written_ = 0;
};

struct Timing {
  // Both this and total_ms count from the same start, so the total includes the decoding.
  double decode_ms;
  double total_ms;
  double layout_ms;  // the same request's layout alone, timed apart from the build
  // Kept for every run until report() returns, so more runs also raise the peak memory that main()
  // prints.
  PdfBytes pdf;
};

Timing typeset(const std::string& request) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](auto span) { return std::chrono::duration<double, std::milli>(span).count(); };
  const auto start = Clock::now();
  // The parsed CommandArgs is a temporary that dies at the end of this statement, so releasing it
  // counts as decoding time.
  const auto spec = decode_command_argument<PdfSpec>(CommandArgs::from_json(request), "spec", "build_pdf");
  const auto decoded = Clock::now();
  auto result = build(spec);
  const auto done = Clock::now();
  if (!std::holds_alternative<PdfBytes>(result)) {
    std::fprintf(stderr, "build failed: %s\n", std::get<PdfBuildError>(result).message.c_str());
    std::exit(1);
  }
  const auto layout_start = Clock::now();
  // Building the Metrics for the family falls inside the timed span, so "layout alone" includes
  // it.
  const std::size_t pages = lay_out_pages(spec, Metrics(spec.family)).size();
  const double layout_ms = ms(Clock::now() - layout_start);
  if (pages == 0) {
    std::exit(1);
  }
  return {ms(decoded - start), ms(done - start), layout_ms, std::get<PdfBytes>(std::move(result))};
}

// Counts the pages by parsing the finished PDF, not from the layout. QPDF reads from the caller's
// buffer without copying it, so `pdf` has to outlive `document`.
std::size_t page_count(const PdfBytes& pdf) {
  QPDF document;
  document.processMemoryFile("book.pdf", reinterpret_cast<const char*>(pdf.data()), pdf.size());
  return QPDFPageDocumentHelper(document).getAllPages().size();
}

void report(const char* name, std::size_t words, int runs) {
  // A new writer with the same seed for each report makes the short book's blocks the opening of
  // the long novel's, so the two differ in length and not in kind of text.
  const std::string request = BookWriter(7).request(words);
  std::vector<Timing> timings;
  for (int run = 0; run < runs; ++run) {
    timings.push_back(typeset(request));
  }
  // Sorts whole runs by total time, so the median's decoding time and PDF come from the same run.
  // `runs` must be at least 1, which main() ensures; with an even count the upper middle is taken,
  // index 2 of 4.
  std::sort(timings.begin(), timings.end(), [](const Timing& a, const Timing& b) { return a.total_ms < b.total_ms; });
  const Timing& median = timings[timings.size() / 2];
  std::printf("%s: %zu words, %.1f MB of JSON, %zu pages, %.0f KB of PDF\n", name, words, request.size() / 1e6,
              page_count(median.pdf), median.pdf.size() / 1e3);
  std::vector<double> layouts;
  for (const Timing& timing : timings) {
    layouts.push_back(timing.layout_ms);
  }
  // Sorted apart from the totals, so the median layout may belong to another run than the median
  // build.
  std::sort(layouts.begin(), layouts.end());
  std::printf("  JSON to bytes: best %.0f ms, median %.0f ms (decoding %.0f ms) over %d runs\n",
              timings.front().total_ms, median.total_ms, median.decode_ms, runs);
  std::printf("  layout alone: best %.1f ms, median %.1f ms\n", layouts.front(), layouts[layouts.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi() gives 0 for text that is not a number, which the lower bound turns into one run.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  report("short book", 100'000, runs);
  report("long novel", 400'000, runs);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kilobytes. It is a high-water mark for the whole process, so it
  // covers both books and their request texts.
  std::printf("peak memory: %.0f MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
