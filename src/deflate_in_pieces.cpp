#include "deflate_in_pieces.hpp"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <stdexcept>
#include <thread>

namespace fabulanos {
namespace {

constexpr int deflate_level = 6;
constexpr int raw_deflate_window_bits = -15;  // a 32 KiB window, no zlib header or trailer
// libzip's own memory level: an input of one piece deflates to the very bytes libzip would write for it.
constexpr int memory_level = 9;
constexpr std::size_t dictionary_size = 32 * 1024;

struct Piece {
  std::size_t input;
  std::size_t offset;
  std::size_t size;
};

struct DeflatedPiece {
  std::vector<std::uint8_t> stream;
  std::uint32_t crc = 0;
};

// One zlib stream, reset for every piece, and the room its output is written into first.
class PieceDeflater {
 public:
  PieceDeflater() {
    if (deflateInit2(&stream_, deflate_level, Z_DEFLATED, raw_deflate_window_bits, memory_level, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
      throw std::bad_alloc();
    }
  }
  ~PieceDeflater() { deflateEnd(&stream_); }
  PieceDeflater(const PieceDeflater&) = delete;
  PieceDeflater& operator=(const PieceDeflater&) = delete;

  // `input` is the whole input the piece belongs to.
  DeflatedPiece deflate(std::span<const std::uint8_t> input, const Piece& piece) {
    const std::span<const std::uint8_t> data = input.subspan(piece.offset, piece.size);
    const bool last = piece.offset + piece.size == input.size();
    check(deflateReset(&stream_));
    if (piece.offset > 0) {
      const std::size_t start = piece.offset - std::min(piece.offset, dictionary_size);
      check(deflateSetDictionary(&stream_, input.data() + start, static_cast<uInt>(piece.offset - start)));
    }
    // Every piece but the last ends with an empty stored block, which leaves it on a byte boundary with its last
    // block not final, so the next piece's blocks can follow it directly.
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    output_.resize(std::max(output_.size(), deflateBound(&stream_, static_cast<uLong>(data.size())) + 16));
    stream_.next_in = const_cast<Bytef*>(data.data());  // zlib's interface is not const; it only reads
    stream_.avail_in = static_cast<uInt>(data.size());
    std::size_t written = 0;
    for (;;) {
      stream_.next_out = output_.data() + written;
      stream_.avail_out = static_cast<uInt>(output_.size() - written);
      const int result = ::deflate(&stream_, flush);
      written = output_.size() - stream_.avail_out;
      // A flush is complete when it leaves room unused; one repeated with nothing left to write has nothing to do.
      if (result == Z_STREAM_END || (!last && (result == Z_BUF_ERROR || (result == Z_OK && stream_.avail_out != 0)))) {
        break;
      }
      if (result != Z_OK) {
        check(result);
      }
      output_.resize(output_.size() * 2);
    }
    return {std::vector<std::uint8_t>(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(written)),
            static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())))};
  }

 private:
  static void check(int result) {
    if (result == Z_MEM_ERROR) {
      throw std::bad_alloc();
    }
    if (result != Z_OK) {
      throw std::logic_error("zlib refused a deflate call");
    }
  }

  z_stream stream_{};
  std::vector<std::uint8_t> output_;
};

std::vector<Piece> cut_into_pieces(std::span<const std::span<const std::uint8_t>> inputs) {
  std::vector<Piece> pieces;
  for (std::size_t input = 0; input < inputs.size(); ++input) {
    const std::size_t size = inputs[input].size();
    std::size_t offset = 0;
    do {  // an empty input is one empty piece, which still ends the stream
      const std::size_t piece = std::min(deflate_piece_size, size - offset);
      pieces.push_back({input, offset, piece});
      offset += piece;
    } while (offset < size);
  }
  return pieces;
}

}  // namespace

std::vector<DeflatedBytes> deflate_in_pieces(std::span<const std::span<const std::uint8_t>> inputs,
                                             std::size_t threads) {
  const std::vector<Piece> pieces = cut_into_pieces(inputs);
  std::vector<DeflatedPiece> deflated(pieces.size());
  std::atomic<std::size_t> next_piece{0};
  // Each worker takes the next piece not yet taken, so that the threads end together whatever the pieces cost.
  auto deflate_pieces = [&] {
    PieceDeflater deflater;
    for (std::size_t which = next_piece++; which < pieces.size(); which = next_piece++) {
      deflated[which] = deflater.deflate(inputs[pieces[which].input], pieces[which]);
    }
  };
  const std::size_t helpers = std::min(std::max<std::size_t>(threads, 1), pieces.size()) - 1;
  std::vector<std::exception_ptr> failures(helpers + 1);
  {
    std::vector<std::jthread> helping;  // joined as the block ends, also when a thread cannot be started
    helping.reserve(helpers);
    for (std::size_t helper = 0; helper < helpers; ++helper) {
      helping.emplace_back([&, helper] {
        try {
          deflate_pieces();
        } catch (...) {
          failures[helper] = std::current_exception();
          next_piece = pieces.size();
        }
      });
    }
    try {
      deflate_pieces();
    } catch (...) {
      failures[helpers] = std::current_exception();
      next_piece = pieces.size();
    }
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) {
      std::rethrow_exception(failure);
    }
  }

  std::vector<DeflatedBytes> joined(inputs.size());
  std::vector<std::size_t> joined_sizes(inputs.size(), 0);
  for (std::size_t which = 0; which < pieces.size(); ++which) {
    joined_sizes[pieces[which].input] += deflated[which].stream.size();
  }
  for (std::size_t input = 0; input < inputs.size(); ++input) {
    joined[input].stream.reserve(joined_sizes[input]);
  }
  for (std::size_t which = 0; which < pieces.size(); ++which) {
    DeflatedBytes& whole = joined[pieces[which].input];
    const DeflatedPiece& piece = deflated[which];
    whole.stream.insert(whole.stream.end(), piece.stream.begin(), piece.stream.end());
    whole.crc =
        pieces[which].offset == 0
            ? piece.crc
            : static_cast<std::uint32_t>(crc32_combine(whole.crc, piece.crc, static_cast<z_off_t>(pieces[which].size)));
  }
  return joined;
}

}  // namespace fabulanos
