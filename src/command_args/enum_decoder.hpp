#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "command_args/json_decoder.hpp"
#include "command_args/json_value.hpp"

namespace fabulanos {

// Names an enumeration's values for the decoder. Specialise it with the value names in their
// listed order (messages list them so):
//
//   template <> struct EnumNames<FontFamily> {
//     static constexpr std::array values = {std::pair{std::string_view("serif"), FontFamily::serif}, ...};
//   };
//
// The value then decodes from a JSON string holding one of the names, or from a JSON object with
// exactly one key, the name, whose value is null.
template <typename Enum>
struct EnumNames;

template <typename T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::values;
};

// The position in `names` of the name that `value` holds; throws DecodeError otherwise.
std::size_t decode_enum_position(const JsonValue& value, std::span<const std::string_view> names);

template <NamedEnum Enum>
struct JsonDecoder<Enum> {
  static Enum decode(const JsonValue& value) {
    static constexpr auto names =
        std::apply([](const auto&... entry) { return std::array{entry.first...}; }, EnumNames<Enum>::values);
    return EnumNames<Enum>::values[decode_enum_position(value, names)].second;
  }
};

}  // namespace fabulanos
