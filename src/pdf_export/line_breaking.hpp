#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pdf_export/layout.hpp"

namespace fabulanos {

class Metrics;

// A drop capital stands beside this many lines, set narrower by its width and a gap.
inline constexpr std::size_t drop_cap_lines = 3;

struct DropCap {
  std::string letter;
  float size;
  float width;
};

// A line as a range of the block's words.
struct LineRange {
  std::size_t begin;
  std::size_t end;
  bool hard_break = false;  // ended by a hard line break
};

// A block turned into measured words and broken into lines, before any of it is placed.
struct PreparedBlock {
  const Block* block;
  const StyleRule* rule;
  float size;
  float advance;
  float left;    // left edge of every line: the style's indent and the list level
  float indent;  // first-line indent
  std::vector<Word> words;
  std::optional<DropCap> drop_cap;
  std::vector<LineRange> lines;  // empty for a block without words
};

// Turns a block into words and breaks them into lines of a column `content_width` wide, and sets
// each line as its pieces: where a line goes on which page is the pagination's.
class LineBreaker {
 public:
  LineBreaker(const PdfSpec& spec, const Metrics& metrics, float content_width)
      : spec_(spec), metrics_(metrics), content_width_(content_width) {}

  PreparedBlock prepare(const Block& block) const;

  // Line `j` of the block as set: its pieces, where it starts in the column, whether it may be
  // stretched.
  Placed set_line(const PreparedBlock& prepared, std::size_t j) const;

  // A list item's number or bullet, set in the room left of its first line and ending a small
  // gap before the text; a wide number that does not fit there starts at the level's edge.
  Placed marker_line(const PreparedBlock& prepared) const;

 private:
  // Where line `j` starts: the block's edge, the first line's indent, room for a drop capital.
  static float line_start(const PreparedBlock& prepared, std::size_t j);

  // What comes before the next word of a block: white space (or the block's start), a hard break.
  struct WordStart {
    bool after_gap;
    bool after_line_break;
  };

  std::vector<Word> measured_words(const Block& block, const StyleRule& rule, float size) const;
  void add_words(std::vector<Word>& words, const std::string& text, bool bold, bool italic, float space, float size,
                 WordStart& next) const;
  DropCap take_drop_cap(std::vector<Word>& words, float size, float advance) const;
  void set_small_caps(std::vector<Word>& words, float size) const;
  std::vector<Word> set_at_small_caps_size(std::span<const Word> line_words, float size) const;
  // Where a word wider than its room may be cut: only after an address's parts, or, where none fits,
  // anywhere too.
  enum class Cut { after_part, anywhere };
  bool split_word_at(std::vector<Word>& words, std::size_t index, float room, float size, Cut cut) const;
  std::vector<LineRange> break_lines(std::vector<Word>& words, const std::vector<float>& widths, float first_line_start,
                                     float size) const;
  Placed placed_line(std::span<const Word> words, float x, float size) const;

  const PdfSpec& spec_;
  const Metrics& metrics_;
  const float content_width_;
};

}  // namespace fabulanos
