#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fabulanos {

// Where a request text that does not parse goes wrong: the path of keys and indexes to the value
// that fails ("spec.blocks[3].spans[0].text"; empty for the whole text) and the byte offset in the
// text where that value starts.
struct ParseFailureLocation {
  std::string path;
  std::size_t offset;
};

// Reads the text again, value by value, until it fails. None when it reads to its end.
std::optional<ParseFailureLocation> locate_parse_failure(std::string_view request_text);

// " at `<path>`, byte <offset>", or " at byte <offset>" for the whole text: what a parse error
// message adds to tell where the request went wrong.
std::string describe_parse_failure_location(const ParseFailureLocation& location);

}  // namespace fabulanos
