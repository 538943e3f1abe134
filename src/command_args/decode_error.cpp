/*
 * Composes the decoders' error messages and throws them as DecodeError. The type and value
 * messages share describe_unexpected, which picks a wording by the value's kind and leaves numbers
 * and strings to the helpers above it.
 */
#include "command_args/decode_error.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace fabulanos {
namespace {

// Shortest text that reads back as the same double, always with a fraction or an exponent
// ("1.0", "1e21", "1.5e-7"), as the messages show floating-point numbers.
std::string floating_text(double value) {
  // Ample room: the shortest form of a double takes at most 24 characters, as in
  // -2.2250738585072014e-308.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  const auto exponent = text.find('e');
  if (exponent == std::string::npos) {
    // A point marks a fraction, and n or i marks nan or inf; none of these may get ".0" added. A
    // plain "5" becomes "5.0".
    if (text.find_first_of(".ni") == std::string::npos) {
      text += ".0";
    }
    return text;
  }
  // to_chars writes "1e+21" and "1e-07"; the messages write "1e21" and "1e-7".
  std::string mantissa = text.substr(0, exponent);
  // For "1.5e-07" the mantissa is "1.5" and the power "-07"; the sign is split off, "07" loses its
  // zero, and the result is "1.5e-7".
  std::string power = text.substr(exponent + 1);
  std::string sign;
  if (!power.empty() && (power[0] == '+' || power[0] == '-')) {
    if (power[0] == '-') {
      sign = "-";
    }
    power.erase(0, 1);
  }
  // Stops short of the last digit, so a power of nothing but zeros keeps one.
  power.erase(0, std::min(power.find_first_not_of('0'), power.size() - 1));
  return mantissa + "e" + sign + power;
}

// A string as the messages quote it: in double quotes, with quotes, backslashes and control
// characters escaped.
std::string quoted_text(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\0':
        quoted += "\\0";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char escape[16];
          std::snprintf(escape, sizeof escape, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
          quoted += escape;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

std::string integer_text(const JsonValue& value) {
  // The longest results, INT64_MIN with its sign and UINT64_MAX, take 20 characters.
  char buffer[24];
  std::to_chars_result result;
  // False just for integers stored as unsigned, so this test also picks the accessor that matches
  // the stored field.
  if (value.integer_within(INT64_MIN, INT64_MAX)) {
    result = std::to_chars(buffer, buffer + sizeof buffer, value.as_int64());
  } else {
    result = std::to_chars(buffer, buffer + sizeof buffer, value.as_uint64());
  }
  return std::string(buffer, result.ptr);
}

}  // namespace

// Arrays and objects are named without their contents, which keeps large payloads out of the
// message; a string is quoted in full.
std::string describe_unexpected(const JsonValue& found) {
  switch (found.kind()) {
    case JsonKind::null:
      return "null";
    case JsonKind::boolean:
      return found.as_bool() ? "boolean `true`" : "boolean `false`";
    case JsonKind::integer:
      return "integer `" + integer_text(found) + "`";
    case JsonKind::floating:
      return "floating point `" + floating_text(found.as_double()) + "`";
    case JsonKind::string:
      return "string " + quoted_text(found.as_string());
    case JsonKind::array:
      return "sequence";
    case JsonKind::object:
      return "map";
  }
  return "value";
}

void throw_invalid_type(const JsonValue& found, std::string_view expected) {
  throw DecodeError("invalid type: " + describe_unexpected(found) + ", expected " + std::string(expected));
}

// For a value of the right kind but out of range: 256 read as a byte gives "invalid value: integer
// `256`, expected u8", whereas a string there is an invalid type.
void throw_invalid_value(const JsonValue& found, std::string_view expected) {
  throw DecodeError("invalid value: " + describe_unexpected(found) + ", expected " + std::string(expected));
}

void throw_invalid_length(std::size_t length, std::string_view expected) {
  throw DecodeError("invalid length " + std::to_string(length) + ", expected " + std::string(expected));
}

void throw_missing_field(std::string_view key) { throw DecodeError("missing field `" + std::string(key) + "`"); }

void throw_unknown_variant(std::string_view given, std::span<const std::string_view> names) {
  std::string message = "unknown variant `" + std::string(given) + "`, expected ";
  // One name reads "expected `a`", two read "expected one of `a`, `b`".
  if (names.size() == 1) {
    message += "`" + std::string(names[0]) + "`";
  } else {
    message += "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      message += (i == 0 ? "`" : ", `") + std::string(names[i]) + "`";
    }
  }
  throw DecodeError(message);
}

}  // namespace fabulanos
