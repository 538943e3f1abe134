#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "command_args/request_depth.hpp"

namespace fabulanos {

// Where a request text that does not parse goes wrong: the path of keys and indexes to the value
// that fails ("spec.blocks[3].spans[0].text"; empty for the whole text) and the byte offset in the
// text where that value starts. A value nested deeper than max_request_depth is told by its offset.
struct ParseFailureLocation {
  std::string path;
  std::size_t offset;
  bool nested_too_deep = false;
};

// Reads the text again, value by value, until it fails. None when it reads to its end.
std::optional<ParseFailureLocation> locate_parse_failure(std::string_view request_text);

// " at `<path>`, byte <offset>", or " at byte <offset>" for the whole text, or ": nested deeper than
// <max_request_depth> levels at byte <offset>": what a parse error message adds to tell where the
// request went wrong. A long path is shown by its end only.
std::string describe_parse_failure_location(const ParseFailureLocation& location);

}  // namespace fabulanos
