#include "command_args/parse_failure_location.hpp"

#include <simdjson.h>

#include <utility>

namespace fabulanos {

namespace {

namespace ondemand = simdjson::ondemand;

// Walks every value of the document in order, keeping the path to the one being read; it stops at
// the first error, where `failure` tells the path and the offset.
class FailureFinder {
 public:
  FailureFinder(std::string_view text, ondemand::document& document) : text_(text), document_(document) {}

  std::optional<ParseFailureLocation> failure;

  // Whether the value and everything inside it read without error.
  bool walk(ondemand::value value, const std::string& path) {
    const std::size_t start = offset_of(value);
    ondemand::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS) {
      return fail(path, start);
    }
    switch (type) {
      case ondemand::json_type::object:
        return walk_object(value, path, start);
      case ondemand::json_type::array:
        return walk_array(value, path, start);
      case ondemand::json_type::string: {
        std::string_view text;
        return value.get_string().get(text) == simdjson::SUCCESS || fail(path, start);
      }
      case ondemand::json_type::number: {
        ondemand::number number;
        return value.get_number().get(number) == simdjson::SUCCESS || fail(path, start);
      }
      case ondemand::json_type::boolean: {
        bool boolean = false;
        return value.get_bool().get(boolean) == simdjson::SUCCESS || fail(path, start);
      }
      case ondemand::json_type::null: {
        bool is_null = false;
        return (value.is_null().get(is_null) == simdjson::SUCCESS && is_null) || fail(path, start);
      }
    }
    return fail(path, start);
  }

  bool fail(const std::string& path, std::size_t offset) {
    failure = ParseFailureLocation{path, offset};
    return false;
  }

  std::size_t offset_of(ondemand::value& value) const {
    const char* location = nullptr;
    return value.current_location().get(location) == simdjson::SUCCESS ? offset_of(location) : text_.size();
  }

  // Where the reading stands, for a failure between values (a key or a separator).
  std::size_t reading_offset() const {
    const char* location = nullptr;
    return document_.current_location().get(location) == simdjson::SUCCESS ? offset_of(location) : text_.size();
  }

 private:
  bool walk_object(ondemand::value value, const std::string& path, std::size_t start) {
    ondemand::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
      return fail(path, start);
    }
    for (auto field : object) {
      ondemand::field member;
      if (std::move(field).get(member) != simdjson::SUCCESS) {
        return fail(path, reading_offset());
      }
      std::string_view key;
      if (member.unescaped_key().get(key) != simdjson::SUCCESS) {
        return fail(path, reading_offset());
      }
      if (!walk(member.value(), path.empty() ? std::string(key) : path + "." + std::string(key))) {
        return false;
      }
    }
    return true;
  }

  bool walk_array(ondemand::value value, const std::string& path, std::size_t start) {
    ondemand::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
      return fail(path, start);
    }
    std::size_t index = 0;
    for (auto element : array) {
      ondemand::value item;
      const std::string item_path = path + "[" + std::to_string(index++) + "]";
      if (std::move(element).get(item) != simdjson::SUCCESS) {
        return fail(item_path, reading_offset());
      }
      if (!walk(item, item_path)) {
        return false;
      }
    }
    return true;
  }

  std::size_t offset_of(const char* location) const { return static_cast<std::size_t>(location - text_.data()); }

  std::string_view text_;
  ondemand::document& document_;
};

}  // namespace

std::optional<ParseFailureLocation> locate_parse_failure(std::string_view request_text) {
  const simdjson::padded_string padded(request_text);
  ondemand::parser parser;
  ondemand::document document;
  if (parser.iterate(padded).get(document) != simdjson::SUCCESS) {
    return ParseFailureLocation{"", 0};
  }
  FailureFinder finder(std::string_view(padded.data(), request_text.size()), document);
  ondemand::value root;
  if (document.get_value().get(root) != simdjson::SUCCESS) {
    return ParseFailureLocation{"", finder.reading_offset()};
  }
  if (!finder.walk(root, "")) {
    return finder.failure;
  }
  return std::nullopt;
}

std::string describe_parse_failure_location(const ParseFailureLocation& location) {
  const std::string byte = "byte " + std::to_string(location.offset);
  return location.path.empty() ? " at " + byte : " at `" + location.path + "`, " + byte;
}

}  // namespace fabulanos
