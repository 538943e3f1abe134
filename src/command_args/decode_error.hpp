#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "command_args/json_value.hpp"

namespace fabulanos {

// A value of a request did not decode; what() is the decoder's message, such as
// "missing field `title`". decode_command_argument turns it into a CommandArgsError.
class DecodeError : public std::runtime_error {
 public:
  explicit DecodeError(const std::string& message) : std::runtime_error(message) {}
};

// The decoder's messages. `expected` names what was wanted: "a string", "u8", "struct Span", ...
[[noreturn]] void throw_invalid_type(const JsonValue& found, std::string_view expected);
[[noreturn]] void throw_invalid_value(const JsonValue& found, std::string_view expected);
[[noreturn]] void throw_invalid_length(std::size_t length, std::string_view expected);
[[noreturn]] void throw_missing_field(std::string_view key);
[[noreturn]] void throw_unknown_variant(std::string_view given, std::span<const std::string_view> names);

// How a message names a value it did not expect: "null", "boolean `true`", "integer `5`",
// "floating point `1.5`", "string \"abc\"", "sequence" or "map".
std::string describe_unexpected(const JsonValue& found);

}  // namespace fabulanos
