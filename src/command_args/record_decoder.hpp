#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "command_args/decode_error.hpp"
#include "command_args/json_decoder.hpp"
#include "command_args/json_value.hpp"

namespace fabulanos {

// What happens to a field that the request leaves out.
enum class FieldPresence {
  required,          // left out of an object or cut off an array: the decoding fails
  defaulted,         // left out or cut off: the record's own default member value stays
  none_when_absent,  // left out of an object: none; cut off an array: fails (null gives none)
};

template <typename Record, typename Member>
struct RecordField {
  std::string_view key;
  Member Record::*member;
  FieldPresence presence;
};

template <typename Record, typename Member>
constexpr RecordField<Record, Member> required_field(std::string_view key, Member Record::*member) {
  return {key, member, FieldPresence::required};
}

template <typename Record, typename Member>
constexpr RecordField<Record, Member> defaulted_field(std::string_view key, Member Record::*member) {
  return {key, member, FieldPresence::defaulted};
}

template <typename Record, typename Value>
constexpr RecordField<Record, std::optional<Value>> optional_field(std::string_view key,
                                                                   std::optional<Value> Record::*member) {
  return {key, member, FieldPresence::none_when_absent};
}

// Describes a payload record to the decoder. Specialise it with the record's name (as messages
// show it, "struct <name>") and its fields in declared order, which is the order of the array form:
//
//   template <> struct RecordDescription<Span> {
//     static constexpr std::string_view name = "Span";
//     static constexpr auto fields = std::tuple{required_field("text", &Span::text),
//                                               defaulted_field("bold", &Span::bold)};
//   };
//
// The record then decodes from a JSON object (keys matched exactly, unknown keys skipped, a key
// given twice counts with its later value) or from a JSON array of its field values.
template <typename Record>
struct RecordDescription;

template <typename T>
concept DescribedRecord = requires {
  { RecordDescription<T>::name } -> std::convertible_to<std::string_view>;
  RecordDescription<T>::fields;
};

namespace detail {

std::string record_kind(std::string_view name);  // "struct Span"
std::string record_array_description(std::string_view name, std::size_t field_count);

template <typename Record, typename Member>
void decode_object_field(Record& record, const RecordField<Record, Member>& field,
                         const std::optional<JsonValue>& given) {
  if (given) {
    record.*field.member = decode_json<Member>(*given);
  } else if (field.presence == FieldPresence::required) {
    throw_missing_field(field.key);
  }
}

template <typename Record, typename Member>
void decode_array_field(Record& record, const RecordField<Record, Member>& field, std::size_t position,
                        std::size_t length, JsonElementIterator& element, std::size_t field_count) {
  if (position < length) {
    record.*field.member = decode_json<Member>(*element);
    ++element;
  } else if (field.presence != FieldPresence::defaulted) {
    throw_invalid_length(position, record_array_description(RecordDescription<Record>::name, field_count));
  }
}

}  // namespace detail

template <DescribedRecord Record>
Record decode_record(const JsonValue& value) {
  using Description = RecordDescription<Record>;
  constexpr auto& fields = Description::fields;
  constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>;
  constexpr auto keys = std::apply([](const auto&... field) { return std::array{field.key...}; }, fields);

  Record record{};
  if (value.kind() == JsonKind::object) {
    std::array<std::optional<JsonValue>, field_count> given{};
    for (const JsonMember member : value.members()) {
      for (std::size_t index = 0; index < field_count; ++index) {
        if (keys[index] == member.key) {
          given[index] = member.value;  // a later repeat of the key replaces this one
          break;
        }
      }
    }
    [&]<std::size_t... Index>(std::index_sequence<Index...>) {
      (detail::decode_object_field(record, std::get<Index>(fields), given[Index]), ...);
    }
    (std::make_index_sequence<field_count>{});
  } else if (value.kind() == JsonKind::array) {
    const std::size_t length = value.size();
    if (length > field_count) {
      throw_invalid_length(length, "fewer elements in array");
    }
    JsonElementIterator element = value.elements().begin();
    [&]<std::size_t... Index>(std::index_sequence<Index...>) {
      (detail::decode_array_field(record, std::get<Index>(fields), Index, length, element, field_count), ...);
    }
    (std::make_index_sequence<field_count>{});
  } else {
    throw_invalid_type(value, detail::record_kind(Description::name));
  }
  return record;
}

template <DescribedRecord Record>
struct JsonDecoder<Record> {
  static Record decode(const JsonValue& value) { return decode_record<Record>(value); }
};

}  // namespace fabulanos
