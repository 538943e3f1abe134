/*
 * Scans the stream line by line, tracking whether it is inside the character metrics section, and
 * hands each "C" line found there to a helper that adds one glyph's advance to the result.
 */
#include "afm_file.hpp"

#include <sstream>
#include <stdexcept>

namespace fabulanos::tools {

namespace {

// A character metrics line: "C 65 ; WX 722 ; N A ; B 15 0 706 674 ;".
void read_char_metrics(const std::string& line, AfmFile& afm) {
  std::optional<float> advance;
  std::string name;
  std::istringstream items(line);
  std::string item;
  // Splitting at ';' gives "C 65 ", " WX 722 ", " N A " and so on; `>>` skips the leading space,
  // so the key reads cleanly.
  while (std::getline(items, item, ';')) {
    std::istringstream fields(item);
    std::string key;
    fields >> key;
    if (key == "WX" || key == "W0X") {
      float value = 0;
      // A width that does not parse leaves `advance` as it was, so a line with no other width
      // throws below.
      if (fields >> value) {
        advance = value;
      }
    } else if (key == "N") {
      fields >> name;
    }
  }
  if (!advance || name.empty()) {
    throw std::runtime_error("AFM character metrics without name or width: " + line);
  }
  // `emplace` keeps the first advance when a glyph name repeats.
  afm.advance_by_glyph_name.emplace(name, *advance);
}

}  // namespace

AfmFile read_afm(std::istream& in) {
  AfmFile afm;
  bool in_char_metrics = false;
  std::string line;
  while (std::getline(in, line)) {
    // `getline` removes only the '\n'; a CRLF file's '\r' would otherwise end up in the exception
    // message.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    if (key == "StartCharMetrics") {
      in_char_metrics = true;
    } else if (key == "EndCharMetrics") {
      in_char_metrics = false;
    } else if (key == "CapHeight") {
      float value = 0;
      // An unreadable value leaves `cap_height` unchanged, empty if none was read before.
      if (fields >> value) {
        afm.cap_height = value;
      }
    } else if (in_char_metrics && key == "C") {
      read_char_metrics(line, afm);
    }
  }
  return afm;
}

}  // namespace fabulanos::tools
