#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "command_args/command_args.hpp"
#include "command_args/decode_error.hpp"
#include "command_args/enum_decoder.hpp"
#include "command_args/json_decoder.hpp"
#include "command_args/record_decoder.hpp"

namespace fabulanos {

// An argument of a host command did not decode. what() is the text the call is rejected with:
// "invalid args `<key>` for command `<command>`: <the decoder's message>".
class CommandArgsError : public std::runtime_error {
 public:
  CommandArgsError(std::string_view key, std::string_view command, std::string_view detail);
};

namespace detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

[[noreturn]] void throw_missing_required_key(std::string_view key, std::string_view command);

}  // namespace detail

// Decodes the argument under `key` of the command `command` into T, as a whole. A T that is
// std::optional is an optional argument: none when its key is missing or its value is null. Any
// other T is required: a missing key fails with "command <command> missing required key <key>".
// Every failure throws CommandArgsError.
template <typename T>
T decode_command_argument(const CommandArgs& args, std::string_view key, std::string_view command) {
  try {
    const std::optional<JsonValue> value = args.value_of(key, command);
    if (!value) {
      if constexpr (detail::IsOptional<T>::value) {
        return std::nullopt;
      } else {
        detail::throw_missing_required_key(key, command);
      }
    }
    return decode_json<T>(*value);
  } catch (const DecodeError& error) {
    throw CommandArgsError(key, command, error.what());
  }
}

}  // namespace fabulanos
