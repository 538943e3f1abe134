#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bridge/bridge_messages.hpp"

namespace fabulanos {

// The bytes as a JSON array of decimal numbers, in order: {37, 80, 68} reads "[37,80,68]", no
// bytes "[]". Written piece by piece as the page reads the answer: a book of many megabytes would
// otherwise exist a second time as a text about four times its size.
class ByteArrayJson final : public StreamedBody {
 public:
  explicit ByteArrayJson(std::vector<std::uint8_t> bytes);

  std::size_t size() const override { return size_; }
  std::size_t write_next(char* out, std::size_t capacity) override;

 private:
  // Puts the next piece ("[", ",37", "]" ...) into `pending_`; false once everything was written.
  bool next_piece();

  std::vector<std::uint8_t> bytes_;
  std::size_t size_ = 0;
  std::size_t next_byte_ = 0;
  bool opened_ = false;
  bool closed_ = false;
  std::array<char, 4> pending_{};
  std::size_t pending_length_ = 0;
  std::size_t pending_at_ = 0;
};

}  // namespace fabulanos
