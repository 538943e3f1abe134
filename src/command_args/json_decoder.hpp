#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command_args/decode_error.hpp"
#include "command_args/json_value.hpp"

namespace fabulanos {

// How a payload type is read from a JSON value. Specialise it with a static
// `T decode(const JsonValue&)` that throws DecodeError; records get one from RecordDescription
// (record_decoder.hpp), enumerations from EnumNames (enum_decoder.hpp).
template <typename T>
struct JsonDecoder;

template <typename T>
T decode_json(const JsonValue& value) {
  return JsonDecoder<T>::decode(value);
}

// A JSON string, any Unicode, the empty text included.
template <>
struct JsonDecoder<std::string> {
  static std::string decode(const JsonValue& value);
};

// A JSON boolean only.
template <>
struct JsonDecoder<bool> {
  static bool decode(const JsonValue& value);
};

// Any JSON number, to the nearest float; beyond the float range it becomes infinite.
template <>
struct JsonDecoder<float> {
  static float decode(const JsonValue& value);
};

// Any JSON number, to the nearest double.
template <>
struct JsonDecoder<double> {
  static double decode(const JsonValue& value);
};

// A JSON integer written without fraction and exponent, from 0 to 255.
template <>
struct JsonDecoder<std::uint8_t> {
  static std::uint8_t decode(const JsonValue& value);
};

// Bytes: a JSON array of integers from 0 to 255. Arrays read by the fast reader are copied out
// whole; any other array is checked element by element.
template <>
struct JsonDecoder<std::vector<std::uint8_t>> {
  static std::vector<std::uint8_t> decode(const JsonValue& value);
};

// A list: a JSON array, decoded element by element in order.
template <typename T>
struct JsonDecoder<std::vector<T>> {
  static std::vector<T> decode(const JsonValue& value) {
    if (value.kind() != JsonKind::array) {
      throw_invalid_type(value, "a sequence");
    }
    std::vector<T> list;
    list.reserve(value.size());
    for (const JsonValue element : value.elements()) {
      list.push_back(JsonDecoder<T>::decode(element));
    }
    return list;
  }
};

// A value or none: JSON null is none.
template <typename T>
struct JsonDecoder<std::optional<T>> {
  static std::optional<T> decode(const JsonValue& value) {
    if (value.kind() == JsonKind::null) {
      return std::nullopt;
    }
    return JsonDecoder<T>::decode(value);
  }
};

}  // namespace fabulanos
