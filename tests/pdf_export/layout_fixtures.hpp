#pragma once

// Columns and blocks that the layout tests set: lines of known widths in a known column.

#include <string>

#include "pdf_export/layout.hpp"
#include "pdf_test_support.hpp"

namespace fabulanos::testing {

// Body text at 10 points with a line advance of 15.
inline PdfSpec ten_point_spec() {
  PdfSpec spec = trade_book_spec();
  spec.size_pt = 10;
  spec.line_height = 1.5f;
  return spec;
}

// A column 56.7 points wide, where every "wwwwww" (43.3 points) takes a line of its own, and
// 10.5 body lines high, so that ten lines fit on a page.
inline PdfSpec narrow_column_spec() {
  PdfSpec spec = ten_point_spec();
  spec.page = {20, 55.5625f, 0, 0, 0, 0};
  return spec;
}

inline Block lines_block(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += "wwwwww ";
  }
  return block_of(BlockStyle::body, text);
}

// Five justified lines of ten-point Times on the trade page.
inline const std::string five_lines =
    "Era uma vez um reino distante onde as palavras cresciam nas árvores e os rios corriam cheios de frases "
    "antigas que ninguém mais sabia ler, exceto uma menina curiosa que lia tudo o que encontrava pelo caminho, "
    "das pedras do muro às folhas secas do outono, e guardava cada frase num caderno de capa azul que levava "
    "sempre consigo, até o dia em que o caderno acabou.";

inline Block with(bool Block::*flag, Block block) {
  block.*flag = true;
  return block;
}

// The text of a set line, its pieces joined.
inline std::string line_text(const Placed& line) {
  std::string text;
  for (const auto& piece : line.pieces) {
    text += piece.text;
  }
  return text;
}

}  // namespace fabulanos::testing
