#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pdf_export/pdf_spec.hpp"
#include "pdf_export/style_rules.hpp"

namespace fabulanos {

class Metrics;

// Lengths are PDF points (32-bit floats). Inside the content box x runs rightward from its
// left edge and y downward from its top edge; where the box sits on paper is the drawing's.

inline constexpr float points_per_mm = 2.8346457f;  // 72 / 25.4

// One measured word of a block: sanitised, never empty, without white space.
struct Word {
  std::string text;
  float width;  // of text in the word's font at the block size
  float space;  // of one space in the word's font: set before it when it follows a word
  bool bold;
  bool italic;
  // Continues the previous word: their spans met without white space, so it is set right after
  // it, with no space and no line break between them.
  bool joined = false;
  bool after_line_break = false;  // a hard line break comes before it
};

// Consecutive words of one line in one font. A piece that follows another on its line begins
// with a space, which its width includes, unless its first word continues the word before.
struct Piece {
  std::string text;
  float width;
  bool bold;
  bool italic;
};

struct Placed {
  std::vector<Piece> pieces;
  float width;  // natural width: words plus the spaces before them
  float x;      // left edge, right of the content box's left edge
  float avail;  // width the line may fill
  float size;   // font size of every piece
  bool last;    // the block's last line, or a line ended by a hard break: never stretched
  Align align;
};

struct PlacedLine {
  Placed line;
  float y;  // top of the line; its baseline lies one font size lower
};

// The initial letter of a drop-cap block, set in the family's regular font.
struct PlacedDropCap {
  std::string text;
  float size;
  float x;
  float y;  // baseline
};

struct Page {
  std::vector<PlacedLine> lines;
  std::vector<PlacedDropCap> drop_caps;
  bool bare_only = true;       // only lines of bare blocks: no running head, no page number
  bool opens_chapter = false;  // the first line is a heading1 line: no running head
};

// Breaks the request's blocks into lines and fills pages with them. Never empty: a request
// without blocks gives one page without lines.
std::vector<Page> lay_out_pages(const PdfSpec& spec, const Metrics& metrics);

// The same pages, each handed to `take_page` in order as soon as it is full.
void lay_out_pages(const PdfSpec& spec, const Metrics& metrics, const std::function<void(Page)>& take_page);

}  // namespace fabulanos
