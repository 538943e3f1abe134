/*
 * Decompresses a brotli buffer in memory into a string that grows for as long as the decoder asks
 * for more room.
 */
#include "assets/brotli_stream.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

#include "assets/asset_error.hpp"

namespace fabulanos {

std::string decompress_brotli(std::span<const std::uint8_t> compressed) {
  const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) throw AssetError("cannot start the brotli decoder");

  std::string output;
  std::size_t available_in = compressed.size();
  const std::uint8_t* next_in = compressed.data();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    const std::size_t written = output.size();
    // Grows by the largest of four times the input, the bytes written so far and 4096: 1000 input
    // bytes start with 4096, 2000 with 8000. Adding at least the current size doubles the buffer,
    // which keeps the rounds few.
    output.resize(written + std::max({compressed.size() * 4, written, std::size_t{4096}}));
    std::size_t available_out = output.size() - written;
    auto* next_out = reinterpret_cast<std::uint8_t*>(output.data() + written);
    result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // Cuts off the unfilled tail, so that size() is again the number of decoded bytes, which the
    // next round uses as its write offset.
    output.resize(output.size() - available_out);
  }
  // The whole input was offered at once, so a request for more means truncation, and leftover
  // input means bytes after the end of the stream.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) {
    throw AssetError("a stored asset is not a complete brotli stream");
  }
  return output;
}

}  // namespace fabulanos
