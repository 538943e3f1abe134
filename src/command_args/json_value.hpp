#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace fabulanos {

enum class JsonKind { null, boolean, integer, floating, string, array, object };

namespace detail {

enum class JsonNodeKind : std::uint8_t {
  null,
  boolean,
  signed_integer,
  unsigned_integer,  // above the int64 range
  floating,
  string,
  array,
  object,
  lifted_bytes,  // an array of integers 0..255 read by the fast byte-array reader
};

// One value of a parsed request, laid out depth first: an array's elements follow it, an
// object's members follow it as a key node (kind string) and the value's subtree.
struct JsonNode {
  JsonNodeKind kind = JsonNodeKind::null;
  std::uint32_t count = 0;   // elements of an array or of lifted bytes, members of an object
  std::uint32_t extent = 1;  // nodes in this subtree, itself included
  union {
    bool boolean;
    std::int64_t signed_integer;
    std::uint64_t unsigned_integer;
    double floating;
    const std::uint8_t* bytes;
  };
  std::string_view text;  // strings and keys

  JsonNode() : signed_integer(0) {}
};

}  // namespace detail

class JsonElementIterator;
class JsonMemberIterator;

template <typename Iterator>
class JsonRange {
 public:
  JsonRange(Iterator first, Iterator last) : first_(first), last_(last) {}
  Iterator begin() const { return first_; }
  Iterator end() const { return last_; }

 private:
  Iterator first_;
  Iterator last_;
};

using JsonElementRange = JsonRange<JsonElementIterator>;
using JsonMemberRange = JsonRange<JsonMemberIterator>;

// A read-only view of one value of a request parsed by CommandArgs. Views are cheap to copy and
// stay valid as long as the CommandArgs they came from.
class JsonValue {
 public:
  explicit JsonValue(const detail::JsonNode* node) : node_(node) {}

  // An element of a lifted byte array, which has no node of its own.
  static JsonValue byte(std::uint8_t value) {
    JsonValue element(nullptr);
    element.byte_ = value;
    return element;
  }

  JsonKind kind() const noexcept;

  // Accessors; each has the matching kind() as precondition.
  bool as_bool() const { return node_->boolean; }
  std::string_view as_string() const { return node_->text; }
  double as_double() const;  // any number, as the nearest double
  // Integers: whether the value lies within [low, high]; as_int64 needs it within int64.
  bool integer_within(std::int64_t low, std::int64_t high) const;
  std::int64_t as_int64() const;
  std::uint64_t as_uint64() const;  // integers above the int64 range

  // Whether this is an array that the fast reader lifted out of the request, and its bytes.
  bool is_lifted_bytes() const { return node_ != nullptr && node_->kind == detail::JsonNodeKind::lifted_bytes; }
  std::span<const std::uint8_t> lifted_bytes() const { return {node_->bytes, node_->count}; }

  // Elements of an array, members of an object.
  std::size_t size() const;
  // Precondition: kind() is array.
  JsonElementRange elements() const;
  // Precondition: kind() is object. Members come in document order, repeated keys included.
  JsonMemberRange members() const;

 private:
  const detail::JsonNode* node_;
  std::uint8_t byte_ = 0;
};

struct JsonMember {
  std::string_view key;
  JsonValue value;
};

class JsonElementIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = JsonValue;
  using difference_type = std::ptrdiff_t;

  JsonElementIterator(const detail::JsonNode* node, const std::uint8_t* byte) : node_(node), byte_(byte) {}
  JsonValue operator*() const { return byte_ != nullptr ? JsonValue::byte(*byte_) : JsonValue(node_); }
  JsonElementIterator& operator++() {
    if (byte_ != nullptr) {
      ++byte_;
    } else {
      node_ += node_->extent;
    }
    return *this;
  }
  bool operator==(const JsonElementIterator& other) const = default;

 private:
  const detail::JsonNode* node_;
  const std::uint8_t* byte_;
};

class JsonMemberIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = JsonMember;
  using difference_type = std::ptrdiff_t;

  explicit JsonMemberIterator(const detail::JsonNode* key) : key_(key) {}
  JsonMember operator*() const { return {key_->text, JsonValue(key_ + 1)}; }
  JsonMemberIterator& operator++() {
    key_ += 1 + key_[1].extent;
    return *this;
  }
  bool operator==(const JsonMemberIterator& other) const = default;

 private:
  const detail::JsonNode* key_;
};

}  // namespace fabulanos
