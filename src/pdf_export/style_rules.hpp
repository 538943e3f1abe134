#pragma once

#include "pdf_export/pdf_spec.hpp"

namespace fabulanos {

enum class Align : unsigned char { left = 0, centre = 1, justify = 2 };

// The fixed typography of a block style. Spaces and the indent are multiples of the block size.
struct StyleRule {
  float size_factor;  // block size = size_factor × the book's base size
  bool bold;          // added to each span's own flag
  bool italic;
  Align align;
  float space_top;     // before the block at the top of a page
  float space_before;  // before the block anywhere else
  float space_after;
  float left_indent;
};

const StyleRule& style_rule(BlockStyle style);

}  // namespace fabulanos
