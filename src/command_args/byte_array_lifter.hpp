#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fabulanos {

// The bytes of one lifted array.
struct LiftedBytes {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;
};

// A request text with its byte arrays lifted out. Payloads carry files as JSON arrays of numbers,
// megabytes of them; a plain loop over their text reads them many times faster than a JSON
// parser builds them element by element.
struct LiftedRequest {
  // The request with each lifted array replaced by the empty string "". Every other character is
  // kept, so the text is valid JSON exactly when the request was.
  std::string text;
  // The lifted arrays, in document order.
  std::vector<LiftedBytes> arrays;
  // For each lifted array, the position of its stand-in among all string tokens of `text`
  // (object keys included), counted from 0 in document order. A stand-in is known by its position
  // alone: no text of the request can pass for one.
  std::vector<std::size_t> string_positions;
};

// Lifts every non-empty array that stands in a value position inside an object or array and holds
// nothing but integers 0..255 written without sign, fraction, exponent or leading zero. Anything
// else (another array, a malformed number, a text that is no JSON) is left in place for the JSON
// parser to read or reject. The text is given room for `padding` more bytes, so that a parser's
// padding can be appended without copying.
LiftedRequest lift_byte_arrays(std::string_view request, std::size_t padding);

}  // namespace fabulanos
