/*
 * Remembers a run of bytes as one to four keyed digests, one per piece, and later checks a file
 * against them. The constructor fixes the length, the piece length and the key; read_again cuts
 * the file at the same boundaries, digests each piece under the same key and joins the pieces into
 * a ByteSpans once all of them match.
 */
#include "platform/services/bytes_fingerprint.hpp"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <future>
#include <memory>
#include <string>
#include <system_error>

#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

constexpr std::size_t most_pieces = 4;
constexpr std::size_t least_piece_bytes = std::size_t{4} << 20;

// `length` bytes of `file` from `offset`; nothing when it holds fewer or cannot be read.
std::shared_ptr<std::string> read_piece(const FileDescriptor& file, std::size_t offset, std::size_t length) {
  auto bytes = std::make_shared<std::string>();
  bytes->resize(length);
  for (std::size_t done = 0; done < length;) {
    // Reading at an explicit offset leaves the descriptor's shared file position alone, so several
    // threads can read pieces at once. A short read continues from `done`; a count of 0 means the
    // file ended before `length` bytes.
    const ssize_t count = pread(file.get(), bytes->data() + done, length - done, static_cast<off_t>(offset + done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return nullptr;
    done += static_cast<std::size_t>(count);
  }
  return bytes;
}

std::size_t piece_length_for(std::size_t length) {
  const std::size_t pieces = std::clamp<std::size_t>(length / least_piece_bytes, 1, most_pieces);
  return std::max<std::size_t>(1, (length + pieces - 1) / pieces);
}

}  // namespace

BytesFingerprint::BytesFingerprint(std::string_view bytes)
    : length_(bytes.size()), piece_length_(piece_length_for(bytes.size())) {
  if (sodium_init() < 0) throw ServiceError("no random key for a fingerprint of the file read");
  crypto_onetimeauth_keygen(key_.data());
  // Empty input still gets one digest, of an empty piece, because read_again reads piece 0
  // unconditionally.
  for (std::size_t begin = 0; begin < length_ || digests_.empty(); begin += piece_length_)
    digests_.push_back(digest_of(bytes.substr(begin, piece_length_)));
}

// The cap makes the last piece end at length_, also when it is shorter than the others.
std::size_t BytesFingerprint::piece_begin(std::size_t index) const { return std::min(index * piece_length_, length_); }

BytesFingerprint::Digest BytesFingerprint::digest_of(std::string_view bytes) const {
  Digest digest{};
  crypto_onetimeauth(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), key_.data());
  return digest;
}

std::optional<ByteSpans> BytesFingerprint::read_again(const FileDescriptor& file) const {
  const auto piece = [&](std::size_t index) -> std::shared_ptr<const std::string> {
    const std::size_t begin = piece_begin(index);
    auto bytes = read_piece(file, begin, piece_begin(index + 1) - begin);
    return bytes && digest_of(*bytes) == digests_[index] ? std::move(bytes) : nullptr;
  };
  std::vector<std::future<std::shared_ptr<const std::string>>> others;
  for (std::size_t index = 1; index < digests_.size(); index++) {
    try {
      others.push_back(std::async(std::launch::async, piece, index));
    } catch (const std::system_error&) {
      // No thread to spare: the piece is read here.
      others.push_back(std::async(std::launch::deferred, piece, index));
    }
  }
  // This thread reads the first piece while the others run; a deferred piece is read inside get().
  std::vector pieces{piece(0)};
  for (auto& other : others) pieces.push_back(other.get());
  ByteSpans bytes;
  for (auto& read : pieces) {
    if (!read) return std::nullopt;
    const std::size_t size = read->size();
    bytes.append(std::move(read), 0, size);
  }
  return bytes;
}

}  // namespace fabulanos
