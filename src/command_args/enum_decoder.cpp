/*
 * Finds which listed name a JSON value holds, given as a string or as the single key of an object,
 * and returns its position, which JsonDecoder uses to index EnumNames values.
 */
#include "command_args/enum_decoder.hpp"

#include "command_args/decode_error.hpp"

namespace fabulanos {
namespace {

std::size_t position_of(std::string_view given, std::span<const std::string_view> names) {
  for (std::size_t position = 0; position < names.size(); ++position) {
    if (names[position] == given) {
      return position;
    }
  }
  throw_unknown_variant(given, names);
}

}  // namespace

std::size_t decode_enum_position(const JsonValue& value, std::span<const std::string_view> names) {
  if (value.kind() == JsonKind::string) {
    return position_of(value.as_string(), names);
  }
  if (value.kind() != JsonKind::object) {
    throw_invalid_type(value, "a string or a map");
  }
  // Must precede the read of the first member, which an empty object does not have.
  if (value.size() != 1) {
    throw_invalid_length(value.size(), "map with a single key");
  }
  const JsonMember member = *value.members().begin();
  // The name is checked before its value, so {"x":1} with an unknown x reports the variant, not
  // the 1.
  const std::size_t position = position_of(member.key, names);
  if (member.value.kind() != JsonKind::null) {
    throw_invalid_type(member.value, "unit");
  }
  return position;
}

}  // namespace fabulanos
