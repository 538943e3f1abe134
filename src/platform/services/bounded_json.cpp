#include "platform/services/bounded_json.hpp"

#include "command_args/request_depth.hpp"

namespace fabulanos {

BoundedJson parse_bounded_json(std::string_view text) {
  BoundedJson parsed;
  // The parser counts the levels around a value from 0 for the whole text; returning false
  // discards the value, and the parse goes on without building anything.
  const auto refuse_deep = [&parsed](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json&) {
    const bool opens = event == nlohmann::ordered_json::parse_event_t::object_start ||
                       event == nlohmann::ordered_json::parse_event_t::array_start;
    if (opens && static_cast<std::size_t>(depth) >= max_request_depth) parsed.too_deep = true;
    return !parsed.too_deep;
  };
  parsed.value = nlohmann::ordered_json::parse(text, refuse_deep, false);
  if (parsed.too_deep) parsed.value = nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
  return parsed;
}

}  // namespace fabulanos
