#pragma once

#include <istream>
#include <optional>
#include <string>
#include <unordered_map>

namespace fabulanos::tools {

// What the font-metrics table needs of an Adobe Font Metrics file.
struct AfmFile {
  static constexpr float units_per_em = 1000;  // AFM metrics are in thousandths of an em
  std::optional<float> cap_height;
  std::unordered_map<std::string, float> advance_by_glyph_name;
};

// Throws std::runtime_error on a character metrics line without a name or a width.
AfmFile read_afm(std::istream& in);

}  // namespace fabulanos::tools
