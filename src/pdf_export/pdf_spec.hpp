#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fabulanos {

// The book as the front end wants it printed: geometry, type and content.
// It carries no positions; the typesetter measures and places everything.
// Field order is the wire order of the record's array form.

// Page size and margins, in millimetres.
struct PageSpec {
  float width_mm = 0;
  float height_mm = 0;
  float margin_top_mm = 0;
  float margin_bottom_mm = 0;
  float margin_inner_mm = 0;  // binding side
  float margin_outer_mm = 0;
};

enum class FontFamily { serif, sans, mono };

enum class BlockStyle {
  title,
  subtitle,
  author,
  heading1,
  heading2,
  heading3,
  body,
  quote,
  list_item,
  separator,
};

// A run of text. Runs that meet without white space continue one word; a line feed in the
// text is a hard line break.
struct Span {
  std::string text;  // UTF-8, any characters
  bool bold = false;
  bool italic = false;
};

// One paragraph-level block.
struct Block {
  BlockStyle style = BlockStyle::body;
  std::vector<Span> spans;
  bool page_break_before = false;
  bool indent = false;
  bool drop_cap = false;
  bool small_caps = false;
  bool bare = false;       // front matter: a page of bare blocks only has no running head or number
  std::string marker;      // a list item's number or bullet, set hanging before its first line
  std::uint8_t level = 0;  // nesting depth of a list item: each level indents the block further
};

struct PdfSpec {
  std::string title;
  std::string author;
  PageSpec page;
  FontFamily family = FontFamily::serif;
  float size_pt = 0;
  float line_height = 0;  // distance between baselines, as a multiple of a block's size
  std::string running_head;
  bool page_numbers = false;
  std::vector<Block> blocks;
};

}  // namespace fabulanos
