#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fabulanos {

// nlohmann's copy, comparison and dump recurse once per level, so a value nested deeper than the
// command payloads may be is refused while parsing, before anything can walk it.
struct BoundedJson {
  // Discarded when the text is not JSON.
  nlohmann::ordered_json value;
  bool too_deep = false;
};

BoundedJson parse_bounded_json(std::string_view text);

}  // namespace fabulanos
