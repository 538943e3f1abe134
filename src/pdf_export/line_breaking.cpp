#include "pdf_export/line_breaking.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "pdf_export/font_metrics.hpp"
#include "pdf_export/unicode_text.hpp"
#include "text/utf8.hpp"

namespace fabulanos {

namespace {

constexpr float first_line_indent = 1.2f;  // of the block size
constexpr float drop_cap_gap = 0.12f;      // of the block size
constexpr float small_caps_scale = 0.92f;  // of the block size, for the first line of small caps
constexpr std::size_t small_caps_words = 3;
constexpr float list_level_indent = 1.5f;  // of the block size, for each level of nesting
constexpr float list_marker_gap = 0.3f;    // of the block size, between a marker and its text

std::string first_character(const std::string& text) {
  std::size_t position = 0;
  next_code_point(text, position);
  return text.substr(0, position);
}

bool begins_with_letter_or_digit(const std::string& text) {
  std::size_t position = 0;
  return is_letter_or_digit(next_code_point(text, position));
}

std::string upper_cased(const std::string& text) {
  std::string upper;
  upper.reserve(text.size() + 2);
  for (std::size_t position = 0; position < text.size();) {
    append_upper_case(upper, next_code_point(text, position));
  }
  return upper;
}

// The next hard line break in a span's text from `from`: a line feed (the page writes every line end
// as one). Its position and length in bytes; the text's end and 0 when there is none.
std::pair<std::size_t, std::size_t> next_line_break(std::string_view text, std::size_t from) {
  const std::size_t line_feed = text.find('\n', from);
  return line_feed == std::string_view::npos ? std::pair{text.size(), std::size_t{0}}
                                             : std::pair{line_feed, std::size_t{1}};
}

// The width of a word and of the words that continue it.
float joined_width(const std::vector<Word>& words, std::size_t first) {
  float width = words[first].width;
  for (std::size_t i = first + 1; i < words.size() && words[i].joined; ++i) {
    width += words[i].width;
  }
  return width;
}

// The characters after which a long address breaks best: the ends of its parts.
bool ends_address_part(char character) {
  return character == '/' || character == '.' || character == '-' || character == '?' || character == '&' ||
         character == '=';
}

}  // namespace

PreparedBlock LineBreaker::prepare(const Block& block) const {
  const StyleRule& rule = style_rule(block.style);
  PreparedBlock prepared{&block, &rule, rule.size_factor * spec_.size_pt, 0, 0, 0, {}, {}, {}};
  const float size = prepared.size;
  prepared.advance = spec_.line_height * size;
  prepared.left = (rule.left_indent + list_level_indent * static_cast<float>(block.level)) * size;
  prepared.words = measured_words(block, rule, size);
  if (prepared.words.empty()) {
    return prepared;
  }
  const float base_width = content_width_ - prepared.left;
  std::vector<float> widths = {base_width};
  prepared.indent = block.indent ? first_line_indent * size : 0;

  // A cap is a letter: a paragraph that opens with a dash or a quotation mark goes without.
  if (block.drop_cap && !prepared.words.front().text.empty() &&
      begins_with_letter_or_digit(prepared.words.front().text)) {
    prepared.drop_cap = take_drop_cap(prepared.words, size, prepared.advance);
    const float narrowed = base_width - (prepared.drop_cap->width + drop_cap_gap * size);
    widths = {narrowed, narrowed, narrowed, base_width};
  }
  if (block.small_caps) {
    set_small_caps(prepared.words, size);
  }
  prepared.lines = break_lines(prepared.words, widths, prepared.indent, size);
  return prepared;
}

float LineBreaker::line_start(const PreparedBlock& prepared, std::size_t j) {
  float x = (j == 0 ? prepared.indent : 0) + prepared.left;
  if (prepared.drop_cap && j < drop_cap_lines) {
    x += prepared.drop_cap->width + drop_cap_gap * prepared.size;
  }
  return x;
}

Placed LineBreaker::set_line(const PreparedBlock& prepared, std::size_t j) const {
  const float x = line_start(prepared, j);
  const LineRange& range = prepared.lines[j];
  const float size = prepared.size;
  const std::span<const Word> line_words(prepared.words.data() + range.begin, range.end - range.begin);
  Placed placed = (j == 0 && prepared.block->small_caps)
                      ? placed_line(set_at_small_caps_size(line_words, size), x, size * small_caps_scale)
                      : placed_line(line_words, x, size);
  placed.last = j + 1 == prepared.lines.size() || range.hard_break;
  placed.align = prepared.rule->align;
  return placed;
}

Placed LineBreaker::marker_line(const PreparedBlock& prepared) const {
  const float text_x = line_start(prepared, 0);
  const StyleRule& rule = *prepared.rule;
  const float size = prepared.size;
  const std::string text = metrics_.sanitize(prepared.block->marker, rule.bold, rule.italic);
  const float width = metrics_.width(text, rule.bold, rule.italic, size);
  const float level_edge = prepared.left - rule.left_indent * size;
  const float x = std::max(level_edge, text_x - list_marker_gap * size - width);
  return {{{text, width, rule.bold, rule.italic}}, width, x, width, size, true, Align::left};
}

// Only white space in the text parts words: spans that meet without it continue a word.
std::vector<Word> LineBreaker::measured_words(const Block& block, const StyleRule& rule, float size) const {
  std::vector<Word> words;
  std::size_t bytes = 0;
  for (const Span& span : block.spans) {
    bytes += span.text.size();
  }
  words.reserve(bytes / 5 + 1);  // a word and its space are rarely shorter
  WordStart next{true, false};
  for (const Span& span : block.spans) {
    const bool bold = span.bold || rule.bold;
    const bool italic = span.italic || rule.italic;
    const float space = metrics_.width(" ", bold, italic, size);
    const std::string_view raw = span.text;
    for (std::size_t start = 0;;) {
      const auto [end, break_length] = next_line_break(raw, start);
      const std::string text = metrics_.sanitize(raw.substr(start, end - start), bold, italic);
      add_words(words, text, bold, italic, space, size, next);
      if (break_length == 0) {
        break;
      }
      // A line end that opens the block, or follows another with no word between them, leaves an
      // empty line: an empty word that stands on a line of its own.
      if (words.empty() || next.after_line_break) {
        words.push_back({"", 0, space, bold, italic, false, next.after_line_break});
      }
      next = {true, true};
      start = end + break_length;
    }
  }
  return words;
}

void LineBreaker::add_words(std::vector<Word>& words, const std::string& text, bool bold, bool italic, float space,
                            float size, WordStart& next) const {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    if (end > start) {
      std::string word = text.substr(start, end - start);
      const float width = metrics_.width(word, bold, italic, size);
      words.push_back({std::move(word), width, space, bold, italic, !next.after_gap, next.after_line_break});
      next = {false, false};
    }
    if (end < text.size()) {
      next.after_gap = true;
    }
    start = end + 1;
  }
}

// Takes the first word's first character as the letter; the word is measured again, or
// dropped when nothing of it remains.
DropCap LineBreaker::take_drop_cap(std::vector<Word>& words, float size, float advance) const {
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
    if (!words.empty()) {
      words.front().joined = false;
    }
  } else {
    first.width = metrics_.width(first.text, first.bold, first.italic, size);
  }
  return cap;
}

// The first three words, each with what continues it.
void LineBreaker::set_small_caps(std::vector<Word>& words, float size) const {
  std::size_t started = 0;
  for (Word& word : words) {
    if (!word.joined && ++started > small_caps_words) {
      break;
    }
    word.text = upper_cased(word.text);
    word.width = metrics_.width(word.text, word.bold, word.italic, size * small_caps_scale);
  }
}

// The first line of a small-caps block is set smaller than it was broken at; measure it as
// set so that justifying and centring fill the line.
std::vector<Word> LineBreaker::set_at_small_caps_size(std::span<const Word> line_words, float size) const {
  const float set_size = size * small_caps_scale;
  std::vector<Word> set(line_words.begin(), line_words.end());
  for (Word& word : set) {
    word.width = metrics_.width(word.text, word.bold, word.italic, set_size);
    word.space = metrics_.width(" ", word.bold, word.italic, set_size);
  }
  return set;
}

// Splits off the end of a word wider than `room`, keeping the longest beginning that fits and ends
// after an address's part, or, with `Cut::anywhere` and no such beginning, the longest that fits (at
// least one character); the rest becomes the next word. No hyphen marks the cut. Whether it split.
bool LineBreaker::split_word_at(std::vector<Word>& words, std::size_t index, float room, float size, Cut cut_at) const {
  Word& word = words[index];
  std::size_t after_part = 0;
  std::size_t anywhere = 0;
  float width = 0;
  for (std::size_t position = 0; position < word.text.size();) {
    const std::size_t start = position;
    next_code_point(word.text, position);
    width += metrics_.width(std::string_view(word.text).substr(start, position - start), word.bold, word.italic, size);
    if (width > room && (anywhere > 0 || cut_at == Cut::after_part)) {
      break;
    }
    anywhere = position;
    if (position < word.text.size() && ends_address_part(word.text[position - 1])) {
      after_part = position;
    }
  }
  const std::size_t cut = after_part > 0 || cut_at == Cut::after_part ? after_part : anywhere;
  if (cut == 0 || cut >= word.text.size()) {
    return false;
  }
  Word rest = word;
  rest.text = word.text.substr(cut);
  rest.width = metrics_.width(rest.text, rest.bold, rest.italic, size);
  rest.joined = false;
  rest.after_line_break = false;
  word.text.resize(cut);
  word.width = metrics_.width(word.text, word.bold, word.italic, size);
  words.insert(words.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(rest));
  return true;
}

// Greedy, one pass. A line breaks at a word gap or a hard break; only a word (with what
// continues it) wider than the whole line breaks inside: after a part of an address that still
// fits the line it would start on, else on a line of its own after the last such part that fits,
// else where it reaches the line's end.
std::vector<LineRange> LineBreaker::break_lines(std::vector<Word>& words, const std::vector<float>& widths,
                                                float first_line_start, float size) const {
  std::vector<LineRange> lines;
  LineRange current{0, 0};
  float run = first_line_start;
  bool overlong = false;  // the word being set does not fit even on a line of its own
  const auto close_line = [&](std::size_t next, bool hard_break) {
    current.hard_break = hard_break;
    lines.push_back(current);
    current = {next, next};
    run = 0;
  };
  const auto available = [&] { return widths[std::min(lines.size(), widths.size() - 1)]; };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool line_empty = current.end == current.begin;
    if (!words[i].joined) {
      const float whole = joined_width(words, i);
      if (!line_empty && words[i].after_line_break) {
        close_line(i, true);
      } else if (!line_empty && run + words[i].space + whole > available()) {
        // A word no line holds begins on this one when a part of it fits, so the line is not
        // stretched wide to leave the word a line of its own.
        const float room = available() - run - words[i].space;
        if (whole > widths.back() && split_word_at(words, i, room, size, Cut::after_part)) {
          run += words[i].space + words[i].width;
          current.end = i + 1;
          close_line(i + 1, false);
          continue;
        }
        close_line(i, false);
      }
      overlong = current.end == current.begin && run + whole > available();
    } else if (overlong && !line_empty && run + words[i].width > available()) {
      close_line(i, false);
    }
    const Word& word = words[i];
    if (current.end == current.begin) {
      const float room = available() - run;
      const bool split = word.width > room && split_word_at(words, i, room, size, Cut::anywhere);
      run += words[i].width;
      current.end = i + 1;
      if (split) {
        close_line(i + 1, false);
      }
      continue;
    }
    run += word.joined ? word.width : word.space + word.width;
    current.end = i + 1;
  }
  lines.push_back(current);
  return lines;
}

Placed LineBreaker::placed_line(std::span<const Word> words, float x, float size) const {
  Placed placed{{}, 0, x, content_width_ - x, size, false, Align::left};
  for (std::size_t k = 0; k < words.size(); ++k) {
    const Word& word = words[k];
    const bool continues = k == 0 || word.joined;
    const float space_before = continues ? 0 : word.space;
    placed.width += space_before + word.width;
    if (k == 0) {
      placed.pieces.push_back({word.text, word.width, word.bold, word.italic});
      continue;
    }
    Piece& last = placed.pieces.back();
    if (last.bold == word.bold && last.italic == word.italic) {
      if (!continues) {
        last.text += ' ';
      }
      last.text += word.text;
      last.width += space_before + word.width;
    } else {
      placed.pieces.push_back(
          {continues ? word.text : " " + word.text, space_before + word.width, word.bold, word.italic});
    }
  }
  return placed;
}

}  // namespace fabulanos
