/*
 * Streams bytes as JSON text without ever holding the whole text. The constructor works out the
 * exact length, then each write_next call fills the caller's buffer and keeps its position in the
 * object, so a piece cut off by a full buffer continues in the next call.
 */
#include "lib/byte_array_json.hpp"

#include <algorithm>
#include <utility>

namespace fabulanos {
namespace {

struct DecimalByte {
  std::array<char, 3> digits;
  std::uint8_t length;
};

// Digits and length for every byte value, built at compile time: 7 has length 1, 80 has 2 and 255
// has 3.
constexpr std::array<DecimalByte, 256> decimal_bytes = [] {
  std::array<DecimalByte, 256> table{};
  for (int value = 0; value < 256; ++value) {
    auto& entry = table[value];
    if (value >= 100) {
      entry = {{char('0' + value / 100), char('0' + value / 10 % 10), char('0' + value % 10)}, 3};
    } else if (value >= 10) {
      entry = {{char('0' + value / 10), char('0' + value % 10), 0}, 2};
    } else {
      entry = {{char('0' + value), 0, 0}, 1};
    }
  }
  return table;
}();

}  // namespace

ByteArrayJson::ByteArrayJson(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
  // "[" and "]", the numbers, and a comma between each two.
  size_ = 2 + (bytes_.empty() ? 0 : bytes_.size() - 1);
  for (const std::uint8_t byte : bytes_) size_ += decimal_bytes[byte].length;
}

// A piece is at most a comma and three digits, the four characters `pending_` holds. Call it only
// once the old piece is copied out, as it starts over at the front.
bool ByteArrayJson::next_piece() {
  pending_at_ = 0;
  pending_length_ = 0;
  if (!opened_) {
    opened_ = true;
    pending_[pending_length_++] = '[';
  } else if (next_byte_ < bytes_.size()) {
    if (next_byte_ != 0) pending_[pending_length_++] = ',';
    const auto& decimal = decimal_bytes[bytes_[next_byte_++]];
    for (std::uint8_t digit = 0; digit < decimal.length; ++digit) pending_[pending_length_++] = decimal.digits[digit];
  } else if (!closed_) {
    closed_ = true;
    pending_[pending_length_++] = ']';
  }
  return pending_length_ != 0;
}

// {37, 80} with a capacity of 3 gives "[37", then ",80", then "]". A result below the capacity
// means the end was reached.
std::size_t ByteArrayJson::write_next(char* out, std::size_t capacity) {
  std::size_t written = 0;
  for (;;) {
    const std::size_t copied = std::min(capacity - written, pending_length_ - pending_at_);
    std::copy_n(pending_.data() + pending_at_, copied, out + written);
    pending_at_ += copied;
    written += copied;
    // Past this point the pending piece is fully copied, so numbers written directly below keep
    // their order.
    if (written == capacity) return written;
    // Whole numbers straight into the output while they surely fit.
    while (opened_ && next_byte_ != 0 && next_byte_ < bytes_.size() && capacity - written >= 4) {
      const auto& decimal = decimal_bytes[bytes_[next_byte_++]];
      out[written++] = ',';
      for (std::uint8_t digit = 0; digit < decimal.length; ++digit) out[written++] = decimal.digits[digit];
    }
    if (!next_piece()) return written;
  }
}

}  // namespace fabulanos
