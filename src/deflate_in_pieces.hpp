#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fabulanos {

// One input deflated: a raw deflate stream (no zlib or gzip wrapper) and the input's CRC-32.
struct DeflatedBytes {
  std::vector<std::uint8_t> stream;
  std::uint32_t crc = 0;
};

// Inputs are cut into pieces of this size. The cut, and not the number of threads, decides the bytes.
inline constexpr std::size_t deflate_piece_size = 128 * 1024;

// Deflates each input at level 6 on up to `threads` threads, a piece at a time, so that one long input is
// spread over all of them. Each piece is deflated with the 32 KiB before it as its dictionary and ends
// byte-aligned, so that the pieces joined are one stream that compresses about as well as deflating the input
// whole; an input of one piece deflates to the bytes of a single deflate call. The answer is the same for any
// number of threads. Throws std::bad_alloc when zlib cannot get its memory.
std::vector<DeflatedBytes> deflate_in_pieces(std::span<const std::span<const std::uint8_t>> inputs,
                                             std::size_t threads);

}  // namespace fabulanos
