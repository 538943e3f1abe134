#include "command_args/parse_failure_location.hpp"

#include <simdjson.h>

#include <utility>

namespace fabulanos {

namespace {

namespace ondemand = simdjson::ondemand;

// Walks every value of the document in order, keeping the path to the one being read; it stops at
// the first error, where `failure` tells the path and the offset. The walk goes no deeper than the
// parser does, and the path is one text that grows and shrinks with it.
class FailureFinder {
 public:
  FailureFinder(std::string_view text, ondemand::document& document) : text_(text), document_(document) {}

  std::optional<ParseFailureLocation> failure;

  // Whether the value and everything inside it read without error; `depth` counts the containers
  // around it, the value itself included once it is one.
  bool walk(ondemand::value value, std::size_t depth = 1) {
    const std::size_t start = offset_of(value);
    ondemand::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS) {
      return fail(start);
    }
    const bool container = type == ondemand::json_type::object || type == ondemand::json_type::array;
    if (container && depth > max_request_depth) {
      failure = ParseFailureLocation{{}, start, true};
      return false;
    }
    switch (type) {
      case ondemand::json_type::object:
        return walk_object(value, start, depth);
      case ondemand::json_type::array:
        return walk_array(value, start, depth);
      case ondemand::json_type::string: {
        std::string_view text;
        return value.get_string().get(text) == simdjson::SUCCESS || fail(start);
      }
      case ondemand::json_type::number: {
        ondemand::number number;
        return value.get_number().get(number) == simdjson::SUCCESS || fail(start);
      }
      case ondemand::json_type::boolean: {
        bool boolean = false;
        return value.get_bool().get(boolean) == simdjson::SUCCESS || fail(start);
      }
      case ondemand::json_type::null: {
        bool is_null = false;
        return (value.is_null().get(is_null) == simdjson::SUCCESS && is_null) || fail(start);
      }
    }
    return fail(start);
  }

  bool fail(std::size_t offset) {
    failure = ParseFailureLocation{path_, offset};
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
  bool walk_object(ondemand::value value, std::size_t start, std::size_t depth) {
    ondemand::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
      return fail(start);
    }
    for (auto field : object) {
      ondemand::field member;
      if (std::move(field).get(member) != simdjson::SUCCESS) {
        return fail(reading_offset());
      }
      std::string_view key;
      if (member.unescaped_key().get(key) != simdjson::SUCCESS) {
        return fail(reading_offset());
      }
      const std::size_t parent_length = path_.size();
      if (!path_.empty()) path_ += '.';
      path_ += key;
      if (!walk(member.value(), depth + 1)) {
        return false;
      }
      path_.resize(parent_length);
    }
    return true;
  }

  bool walk_array(ondemand::value value, std::size_t start, std::size_t depth) {
    ondemand::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
      return fail(start);
    }
    const std::size_t parent_length = path_.size();
    std::size_t index = 0;
    for (auto element : array) {
      path_.resize(parent_length);
      // Appended, not `"…" + std::string`: GCC 12 at -O3 reports a false -Wrestrict inside that operator.
      path_.append("[").append(std::to_string(index++)).append("]");
      ondemand::value item;
      if (element.get(item) != simdjson::SUCCESS) {
        return fail(reading_offset());
      }
      if (!walk(item, depth + 1)) {
        return false;
      }
    }
    path_.resize(parent_length);
    return true;
  }

  std::size_t offset_of(const char* location) const { return static_cast<std::size_t>(location - text_.data()); }

  std::string_view text_;
  ondemand::document& document_;
  std::string path_;  // of the value being read
};

// Enough of a path's end to find the value by, in whole characters.
constexpr std::size_t shown_path_bytes = 100;

std::string shown_path(std::string_view path) {
  if (path.size() <= shown_path_bytes) return std::string(path);
  std::size_t cut = path.size() - shown_path_bytes;
  while (cut < path.size() && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80) ++cut;
  return "…" + std::string(path.substr(cut));
}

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
  if (!finder.walk(root)) {
    return finder.failure;
  }
  return std::nullopt;
}

std::string describe_parse_failure_location(const ParseFailureLocation& location) {
  const std::string byte = "byte " + std::to_string(location.offset);
  if (location.nested_too_deep) {
    return ": nested deeper than " + std::to_string(max_request_depth) + " levels at " + byte;
  }
  return location.path.empty() ? " at " + byte : " at `" + shown_path(location.path) + "`, " + byte;
}

}  // namespace fabulanos
