/*
 * Turns a request's blocks into pages of placed lines in one forward pass. A single filler takes
 * the blocks in order; its page list and vertical position carry over from one block to the next.
 * Each block becomes measured words, may give up its first letter to a drop capital and have its
 * opening words upper-cased, and is then broken into lines. Only when the line count is known is
 * the block's starting page settled, after which its lines are placed one by one.
 */
#include "pdf_export/layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>

#include "pdf_export/font_metrics.hpp"
#include "pdf_export/unicode_text.hpp"
#include "text/utf8.hpp"

namespace fabulanos {

namespace {

constexpr float first_line_indent = 1.2f;  // of the block size
constexpr float drop_cap_gap = 0.12f;      // of the block size
// Tied to the three narrowed widths and the two extra line advances in the code below: change them
// together.
constexpr int drop_cap_lines = 3;
constexpr float small_caps_scale = 0.92f;
constexpr std::size_t small_caps_words = 3;

struct DropCap {
  std::string letter;
  float size;
  float width;
};

// A line as a range of the block's words.
struct LineRange {
  // Half-open: end is one past the last word, so begin == end is a line without words.
  std::size_t begin;
  std::size_t end;
};

// Whole lines of the given advance that fit in the height: unlimited when the quotient is
// infinite (a zero advance), none when it is undefined or negative.
double whole_lines_fitting(float height, float advance) {
  const float quotient = height / advance;
  if (std::isnan(quotient)) {
    return 0;
  }
  if (std::isinf(quotient)) {
    return quotient > 0 ? std::numeric_limits<double>::infinity() : 0;
  }
  // With 30 left and an advance of 14 this gives 2. Space added after a block can push the
  // position past the page's end; the negative quotient then counts as 0.
  return std::max(0.0, std::floor(static_cast<double>(quotient)));
}

// Whether a block of n lines should rather start on a new page: a split block keeps at least
// two lines on each page.
bool keeps_together_on_next_page(std::size_t line_count, double fits) {
  const auto n = static_cast<double>(line_count);
  if (line_count == 1) {
    return fits == 0;
  }
  if (line_count == 2) {
    return fits < 2;
  }
  // Five lines with room for four would leave one alone overleaf, so the block moves; with room
  // for three it splits 3 and 2. Three lines move unless all of them fit.
  return fits < 2 || fits == n - 1;
}

std::string first_character(const std::string& text) {
  std::size_t position = 0;
  next_code_point(text, position);
  return text.substr(0, position);
}

std::string upper_cased(const std::string& text) {
  std::string upper;
  upper.reserve(text.size() + 2);
  for (std::size_t position = 0; position < text.size();) {
    append_upper_case(upper, next_code_point(text, position));
  }
  return upper;
}

class PageFiller {
 public:
  PageFiller(const PdfSpec& spec, const Metrics& metrics)
      : spec_(spec),
        metrics_(metrics),
        content_width_((spec.page.width_mm - spec.page.margin_inner_mm - spec.page.margin_outer_mm) * points_per_mm),
        content_height_((spec.page.height_mm - spec.page.margin_top_mm - spec.page.margin_bottom_mm) * points_per_mm),
        pages_(1) {}

  // Empties the filler, so it is called once, after the last block.
  std::vector<Page> take_pages() { return std::move(pages_); }

  void lay_out(const Block& block) {
    const StyleRule& rule = style_rule(block.style);
    const float size = rule.size_factor * spec_.size_pt;
    const float advance = spec_.line_height * size;

    if (block.page_break_before) {
      start_new_page();
    }
    // The space is added before the fit is tested. If the block then moves to a fresh page, the
    // position returns to 0 and this space is dropped.
    y_ += (y_ > 0 ? rule.space_before : rule.space_top) * size;

    std::vector<Word> words = measured_words(block, rule, size);
    // A block without words still takes up its spacing. Returning here also guarantees the drop
    // capital a first word to take its letter from.
    if (words.empty()) {
      y_ += rule.space_after * size;
      return;
    }

    const float base_width = content_width_ - rule.left_indent * size;
    std::vector<float> widths = {base_width};
    const float indent = block.indent ? first_line_indent * size : 0;

    std::optional<DropCap> drop_cap;
    if (block.drop_cap) {
      // Must come before the small capitals: it measures what is left of the first word at the
      // full size, which would overwrite the reduced width.
      drop_cap = take_drop_cap(words, size, advance);
      const float narrowed = base_width - (drop_cap->width + drop_cap_gap * size);
      // One entry per line; lines past the end of the list use the last entry, so the fourth and
      // later ones get the full width.
      widths = {narrowed, narrowed, narrowed, base_width};
    }
    if (block.small_caps) {
      set_small_caps(words, size);
    }

    const std::vector<LineRange> lines = break_lines(words, widths, indent);
    if (keeps_together_on_next_page(lines.size(), whole_lines_fitting(content_height_ - y_, advance))) {
      start_new_page();
    }

    std::size_t drop_cap_page = 0;
    float drop_cap_line_top = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
      // On a page without lines the call changes nothing, so a line taller than the page is still
      // placed and the loop moves on.
      if (y_ + advance > content_height_) {
        start_new_page();
      }
      float x = (j == 0 ? indent : 0) + rule.left_indent * size;
      if (drop_cap && j < drop_cap_lines) {
        x += drop_cap->width + drop_cap_gap * size;
      }
      if (j == 0 && drop_cap) {
        drop_cap_page = pages_.size() - 1;
        drop_cap_line_top = y_;
        // The baseline of the third line: two advances down, then one font size. At size 10 and
        // advance 14 it lies 38 below the first line's top.
        current_page().drop_caps.push_back(
            {drop_cap->letter, drop_cap->size, rule.left_indent * size, y_ + 2 * advance + size});
      }
      const std::span<const Word> line_words(words.data() + lines[j].begin, lines[j].end - lines[j].begin);
      Placed placed = (j == 0 && block.small_caps)
                          ? placed_line(set_at_small_caps_size(line_words, size), x, size * small_caps_scale)
                          : placed_line(line_words, x, size);
      placed.last = j + 1 == lines.size();
      placed.align = rule.align;

      // Fetched again for each line, since adding a page can move the stored pages and leave an
      // older reference dangling.
      Page& page = current_page();
      page.bare_only = page.bare_only && block.bare;
      if (block.style == BlockStyle::heading1 && page.lines.empty()) {
        page.opens_chapter = true;
      }
      page.lines.push_back({std::move(placed), y_});
      y_ += advance;
    }
    // The letter reaches down to the third line's baseline; a shorter block must not let
    // the next one run under it.
    if (drop_cap && pages_.size() - 1 == drop_cap_page) {
      y_ = std::max(y_, drop_cap_line_top + drop_cap_lines * advance);
    }
    y_ += rule.space_after * size;
  }

 private:
  Page& current_page() {
    if (pages_.empty()) {
      throw std::logic_error("sempre há uma página");
    }
    return pages_.back();
  }

  // A page holding no line is used as it is.
  void start_new_page() {
    // The position is kept too, so repeated page breaks yield no blank pages and spacing already
    // added stays.
    if (!current_page().lines.empty()) {
      pages_.emplace_back();
      y_ = 0;
    }
  }

  std::vector<Word> measured_words(const Block& block, const StyleRule& rule, float size) const {
    std::vector<Word> words;
    for (const Span& span : block.spans) {
      // The style can add bold or italic to a span, but a span cannot take away the style's.
      const bool bold = span.bold || rule.bold;
      const bool italic = span.italic || rule.italic;
      const float space = metrics_.width(" ", bold, italic, size);
      const std::string text = metrics_.sanitize(span.text, bold, italic);
      std::size_t start = 0;
      while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
          end = text.size();
        }
        // Neighbouring, leading and trailing spaces give empty stretches, which are skipped, so no
        // word is empty.
        if (end > start) {
          std::string word = text.substr(start, end - start);
          const float width = metrics_.width(word, bold, italic, size);
          words.push_back({std::move(word), width, space, bold, italic});
        }
        start = end + 1;
      }
    }
    return words;
  }

  // Takes the first word's first character as the letter; the word is measured again, or
  // dropped when nothing of it remains.
  DropCap take_drop_cap(std::vector<Word>& words, float size, float advance) const {
    const float cap_ratio = metrics_.cap_ratio();
    DropCap cap;
    cap.letter = first_character(words.front().text);
    // Its capital height spans the first line's capitals and two more line advances.
    cap.size = (size * cap_ratio + 2 * advance) / cap_ratio;
    cap.width = metrics_.width(cap.letter, false, false, cap.size);

    Word& first = words.front();
    first.text.erase(0, cap.letter.size());
    if (first.text.empty()) {
      words.erase(words.begin());
    } else {
      first.width = metrics_.width(first.text, first.bold, first.italic, size);
    }
    return cap;
  }

  void set_small_caps(std::vector<Word>& words, float size) const {
    const std::size_t count = std::min(small_caps_words, words.size());
    for (std::size_t i = 0; i < count; ++i) {
      words[i].text = upper_cased(words[i].text);
      words[i].width = metrics_.width(words[i].text, words[i].bold, words[i].italic, size * small_caps_scale);
    }
  }

  // The first line of a small-caps block is set smaller than it was broken at; measure it as
  // set so that justifying and centring it fill the line.
  std::vector<Word> set_at_small_caps_size(std::span<const Word> line_words, float size) const {
    const float set_size = size * small_caps_scale;
    std::vector<Word> set(line_words.begin(), line_words.end());
    for (Word& word : set) {
      word.width = metrics_.width(word.text, word.bold, word.italic, set_size);
      word.space = metrics_.width(" ", word.bold, word.italic, set_size);
    }
    return set;
  }

  // Greedy: a line takes words until the next would pass its width, and its first word is accepted
  // however wide. With width 100, first start 12, words of 40 and spaces of 5, two words reach 97;
  // the third would reach 142 and opens the next line. An empty word list still yields one empty
  // line, which a block needs when its only character became the drop capital.
  static std::vector<LineRange> break_lines(const std::vector<Word>& words, const std::vector<float>& widths,
                                            float first_line_start) {
    std::vector<LineRange> lines;
    LineRange current{0, 0};
    float run = first_line_start;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const float available = widths[std::min(lines.size(), widths.size() - 1)];
      const Word& word = words[i];
      if (current.end == current.begin) {
        run += word.width;
      } else if (run + word.space + word.width > available) {
        lines.push_back(current);
        current = {i, i};
        run = word.width;
      } else {
        run += word.space + word.width;
      }
      current.end = i + 1;
    }
    lines.push_back(current);
    return lines;
  }

  // Neighbouring words in the same font merge into one piece. A space belongs to the word after
  // it, in that word's font: regular words of 20 and 30 with a space of 3, then a bold one of 25
  // with a space of 4, give pieces of 53 and 29 and a width of 82. The caller sets the alignment
  // and the last-line flag.
  Placed placed_line(std::span<const Word> words, float x, float size) const {
    Placed placed{{}, 0, x, content_width_ - x, size, false, Align::left};
    for (std::size_t k = 0; k < words.size(); ++k) {
      const Word& word = words[k];
      const float space_before = k == 0 ? 0 : word.space;
      placed.width += space_before + word.width;
      if (k == 0) {
        placed.pieces.push_back({word.text, word.width, word.bold, word.italic});
        continue;
      }
      Piece& last = placed.pieces.back();
      if (last.bold == word.bold && last.italic == word.italic) {
        last.text += ' ';
        last.text += word.text;
        last.width += space_before + word.width;
      } else {
        placed.pieces.push_back({" " + word.text, space_before + word.width, word.bold, word.italic});
      }
    }
    return placed;
  }

  // Held by reference: the request and the metrics must outlive the filler.
  const PdfSpec& spec_;
  const Metrics& metrics_;
  const float content_width_;
  const float content_height_;
  std::vector<Page> pages_;
  // Top of the next line, measured down from the content box's top on the last page.
  float y_ = 0;
};

}  // namespace

std::vector<Page> lay_out_pages(const PdfSpec& spec, const Metrics& metrics) {
  PageFiller filler(spec, metrics);
  for (const Block& block : spec.blocks) {
    filler.lay_out(block);
  }
  return filler.take_pages();
}

}  // namespace fabulanos
