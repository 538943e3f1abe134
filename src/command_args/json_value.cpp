/*
 * Reads values out of the flat node vector. A JsonValue with a null node is one element of a
 * lifted byte array and carries its number in byte_, so the methods that can meet such an element
 * test for null first. Containers are walked by pointer, from the node after their own to the end
 * of their extent.
 */
#include "command_args/json_value.hpp"

namespace fabulanos {

using detail::JsonNodeKind;

JsonKind JsonValue::kind() const noexcept {
  if (node_ == nullptr) {
    return JsonKind::integer;
  }
  switch (node_->kind) {
    case JsonNodeKind::null:
      return JsonKind::null;
    case JsonNodeKind::boolean:
      return JsonKind::boolean;
    case JsonNodeKind::signed_integer:
    case JsonNodeKind::unsigned_integer:
      return JsonKind::integer;
    case JsonNodeKind::floating:
      return JsonKind::floating;
    case JsonNodeKind::string:
      return JsonKind::string;
    case JsonNodeKind::array:
    case JsonNodeKind::lifted_bytes:
      return JsonKind::array;
    case JsonNodeKind::object:
      return JsonKind::object;
  }
  return JsonKind::null;
}

double JsonValue::as_double() const {
  if (node_ == nullptr) {
    return byte_;
  }
  switch (node_->kind) {
    case JsonNodeKind::signed_integer:
      return static_cast<double>(node_->signed_integer);
    case JsonNodeKind::unsigned_integer:
      return static_cast<double>(node_->unsigned_integer);
    default:
      return node_->floating;
  }
}

bool JsonValue::integer_within(std::int64_t low, std::int64_t high) const {
  // Both integer kinds share a union, so without this test 18446744073709551615 would be read as
  // -1.
  if (node_ != nullptr && node_->kind == JsonNodeKind::unsigned_integer) {
    return false;  // above every int64 bound
  }
  const std::int64_t value = as_int64();
  return value >= low && value <= high;
}

std::int64_t JsonValue::as_int64() const { return node_ == nullptr ? byte_ : node_->signed_integer; }

// Needs a real node: byte elements have none, and they fit as_int64.
std::uint64_t JsonValue::as_uint64() const { return node_->unsigned_integer; }

std::size_t JsonValue::size() const { return node_ == nullptr ? 0 : node_->count; }

JsonElementRange JsonValue::elements() const {
  if (is_lifted_bytes()) {
    const std::span<const std::uint8_t> bytes = lifted_bytes();
    // Both ends carry a null node, so the iterators compare by byte address alone.
    return {JsonElementIterator(nullptr, bytes.data()), JsonElementIterator(nullptr, bytes.data() + bytes.size())};
  }
  // An empty array has extent 1, which makes both ends equal. Otherwise stepping by each child's
  // extent lands exactly on the end.
  return {JsonElementIterator(node_ + 1, nullptr), JsonElementIterator(node_ + node_->extent, nullptr)};
}

JsonMemberRange JsonValue::members() const {
  // The first key sits right after the object's node, and its value right after the key.
  return {JsonMemberIterator(node_ + 1), JsonMemberIterator(node_ + node_->extent)};
}

}  // namespace fabulanos
