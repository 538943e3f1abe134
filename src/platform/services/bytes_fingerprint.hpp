#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "access/file_descriptor.hpp"
#include "platform/services/byte_spans.hpp"

namespace fabulanos {

// What tells whether a file still holds the bytes read from it, without keeping a copy of them: their length and
// keyed digests (Poly1305 under a random key of this fingerprint's own, used as a universal hash: different bytes
// of up to gigabytes share a digest with a chance below 2^-80, and no other program knows the key to aim at one).
// The bytes are digested in a few pieces, so that reading them again takes a thread per piece, each the first to
// touch its part of the fresh memory: tens of megabytes take a few milliseconds then.
class BytesFingerprint {
 public:
  // Throws ServiceError when no random key can be had.
  explicit BytesFingerprint(std::string_view bytes);

  std::size_t length() const { return length_; }
  // The first length() bytes of `file` read again, when they are the fingerprinted ones; nothing when the file
  // holds others or fewer, or cannot be read.
  std::optional<ByteSpans> read_again(const FileDescriptor& file) const;

 private:
  using Digest = std::array<unsigned char, 16>;

  Digest digest_of(std::string_view bytes) const;
  std::size_t piece_begin(std::size_t index) const;

  std::size_t length_;
  std::size_t piece_length_;
  std::array<unsigned char, 32> key_{};
  std::vector<Digest> digests_;
};

}  // namespace fabulanos
