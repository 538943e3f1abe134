/*
 * Holds a byte sequence as runs of shared, constant buffers, so that taking a range from another
 * sequence copies no bytes. Runs are added only in append, which keeps size_ equal to the sum of
 * their lengths.
 */
#include "platform/services/byte_spans.hpp"

#include <algorithm>
#include <stdexcept>

namespace fabulanos {

ByteSpans::ByteSpans(std::string whole) {
  const std::size_t length = whole.size();
  append(std::make_shared<const std::string>(std::move(whole)), 0, length);
}

void ByteSpans::append(std::shared_ptr<const std::string> buffer, std::size_t offset, std::size_t length) {
  // Subtracts instead of adding offset and length, which could wrap around: in a buffer of 10,
  // offset 8 leaves 2, so length 3 is refused.
  if (offset > buffer->size() || length > buffer->size() - offset) throw std::out_of_range("span outside its buffer");
  if (length == 0) return;
  // A run that continues the last one in the same buffer lengthens it.
  if (!spans_.empty() && spans_.back().buffer == buffer && spans_.back().offset + spans_.back().length == offset) {
    spans_.back().length += length;
  } else {
    spans_.push_back({std::move(buffer), offset, length});
  }
  size_ += length;
}

void ByteSpans::append_range(const ByteSpans& other, std::size_t begin, std::size_t end) {
  if (begin > end || end > other.size_) throw std::out_of_range("range outside the bytes");
  std::size_t at = 0;
  for (const Span& span : other.spans_) {
    const std::size_t span_end = at + span.length;
    // With runs of 4 and 6 bytes, the range 2 to 7 takes bytes 2 to 4 of the first and 0 to 3 of
    // the second.
    if (span_end > begin && at < end) {
      const std::size_t from = std::max(begin, at) - at;
      const std::size_t to = std::min(end, span_end) - at;
      append(span.buffer, span.offset + from, to - from);
    }
    if (span_end >= end) break;
    at = span_end;
  }
}

// The views point into the shared buffers and are good only while something still holds those.
std::vector<std::string_view> ByteSpans::views() const {
  std::vector<std::string_view> views;
  views.reserve(spans_.size());
  for (const Span& span : spans_) views.emplace_back(span.buffer->data() + span.offset, span.length);
  return views;
}

std::string ByteSpans::joined() const {
  std::string whole;
  whole.reserve(size_);
  for (const auto view : views()) whole += view;
  return whole;
}

}  // namespace fabulanos
