#pragma once

#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>

namespace fabulanos {

// Whether one argument names a universe document: not empty, not an option (first byte "-"),
// and ending in ".fabulano" or ".fabulano.json". Bytes are compared as they are: case matters
// and nothing is trimmed.
bool is_document_argument(std::string_view argument);

// Whether a name ends as a document argument must: ".fabulano" or ".fabulano.json".
bool has_document_ending(std::string_view name);

// The first document argument of a launch, skipping the first element (the program name).
// Works on the process's own arguments and on a list forwarded by a later launch alike.
// Touches no file: the path is returned exactly as written.
template <std::ranges::input_range Arguments>
std::optional<std::string> universe_path_from(const Arguments& arguments) {
  auto argument = std::ranges::begin(arguments);
  const auto end = std::ranges::end(arguments);
  if (argument == end) return std::nullopt;
  for (++argument; argument != end; ++argument) {
    const std::string_view text(*argument);
    if (is_document_argument(text)) return std::string(text);
  }
  return std::nullopt;
}

}  // namespace fabulanos
