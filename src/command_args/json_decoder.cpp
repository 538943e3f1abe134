/*
 * Decodes JSON scalars and byte arrays into C++ values. Each decoder checks the kind before it
 * calls an accessor, because the accessors do not check it themselves, and reports a mismatch by
 * throwing DecodeError.
 */
#include "command_args/json_decoder.hpp"

#include <cmath>
#include <limits>

namespace fabulanos {
namespace {

bool is_number(const JsonValue& value) {
  return value.kind() == JsonKind::integer || value.kind() == JsonKind::floating;
}

}  // namespace

std::string JsonDecoder<std::string>::decode(const JsonValue& value) {
  if (value.kind() != JsonKind::string) {
    throw_invalid_type(value, "a string");
  }
  return std::string(value.as_string());
}

bool JsonDecoder<bool>::decode(const JsonValue& value) {
  if (value.kind() != JsonKind::boolean) {
    throw_invalid_type(value, "a boolean");
  }
  return value.as_bool();
}

float JsonDecoder<float>::decode(const JsonValue& value) {
  if (!is_number(value)) {
    throw_invalid_type(value, "f32");
  }
  const double number = value.as_double();
  constexpr double largest = std::numeric_limits<float>::max();
  // Halfway between the largest float and the next power of two, where rounding goes to infinity.
  constexpr double overflow = 0x1.ffffffp127;
  const double magnitude = std::fabs(number);
  if (magnitude >= overflow) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    return number > 0 ? infinity : -infinity;
  }
  // Between the largest float and the overflow bound the nearest float is the largest one, but a
  // plain cast of a value outside the float range is undefined in C++. So 3.4028235e38 is clamped
  // here, while 1e39 has already become infinity.
  if (magnitude > largest) {
    return static_cast<float>(std::copysign(largest, number));
  }
  return static_cast<float>(number);
}

double JsonDecoder<double>::decode(const JsonValue& value) {
  if (!is_number(value)) {
    throw_invalid_type(value, "f64");
  }
  return value.as_double();
}

std::uint8_t JsonDecoder<std::uint8_t>::decode(const JsonValue& value) {
  if (value.kind() != JsonKind::integer) {
    throw_invalid_type(value, "u8");
  }
  // Also guards as_int64 below, since an integer above the int64 range fails this test.
  if (!value.integer_within(0, 255)) {
    throw_invalid_value(value, "u8");
  }
  return static_cast<std::uint8_t>(value.as_int64());
}

std::vector<std::uint8_t> JsonDecoder<std::vector<std::uint8_t>>::decode(const JsonValue& value) {
  // Tested before the kind, because lifted bytes report themselves as an array too and would
  // otherwise be decoded one by one.
  if (value.is_lifted_bytes()) {
    const std::span<const std::uint8_t> lifted = value.lifted_bytes();
    return std::vector<std::uint8_t>(lifted.begin(), lifted.end());
  }
  if (value.kind() != JsonKind::array) {
    throw_invalid_type(value, "a sequence");
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(value.size());
  for (const JsonValue element : value.elements()) {
    // The first element that is no byte throws, and the bytes gathered so far are dropped. An
    // empty array skips the loop and gives an empty vector.
    bytes.push_back(JsonDecoder<std::uint8_t>::decode(element));
  }
  return bytes;
}

}  // namespace fabulanos
