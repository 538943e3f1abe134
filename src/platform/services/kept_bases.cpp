#include "platform/services/kept_bases.hpp"

#include <sodium.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <future>
#include <memory>
#include <system_error>
#include <vector>

namespace fabulanos {
namespace {

// A document, its autosave and a document saved under another name or two.
constexpr std::size_t max_kept = 4;

// The bytes of a long document are digested in pieces side by side, and the digest is that of the pieces' digests:
// tens of megabytes take a few milliseconds then. A base read again from its file is read in the same pieces, each
// by the thread that digests it.
constexpr std::size_t digest_pieces = 4;
constexpr std::size_t least_piece_bytes = 1 << 20;

using Digest = std::array<unsigned char, 32>;

Digest generic_hash(const char* bytes, std::size_t length) {
  Digest digest{};
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(bytes), length, nullptr, 0);
  return digest;
}

// Runs `piece(index)` for every piece of `length` bytes, side by side, and digests their digests; `piece` answers
// nothing when it cannot give its bytes.
Digest digest_in_pieces(std::size_t length, const std::function<std::optional<Digest>(std::size_t, std::size_t)>& piece) {
  // Picks the library's fastest code for this processor; safe to call again, from any thread.
  if (sodium_init() < 0) throw EditRefused("no digest of the kept bytes can be made");
  const std::size_t pieces = std::clamp<std::size_t>(length / least_piece_bytes, 1, digest_pieces);
  const std::size_t piece_length = (length + pieces - 1) / pieces;
  const auto digest_of_piece = [&](std::size_t index) {
    const std::size_t begin = std::min(index * piece_length, length);
    return piece(begin, std::min(piece_length, length - begin));
  };
  std::vector<std::future<std::optional<Digest>>> others;
  for (std::size_t index = 1; index < pieces; index++) {
    try {
      others.push_back(std::async(std::launch::async, digest_of_piece, index));
    } catch (const std::system_error&) {
      // No thread to spare: the piece is digested here.
      others.push_back(std::async(std::launch::deferred, digest_of_piece, index));
    }
  }
  std::vector<std::optional<Digest>> digests{digest_of_piece(0)};
  for (auto& other : others) digests.push_back(other.get());
  std::vector<unsigned char> joined;
  for (const auto& digest : digests) {
    if (!digest) throw EditRefused("the kept bytes could not be read again");
    joined.insert(joined.end(), digest->begin(), digest->end());
  }
  return generic_hash(reinterpret_cast<const char*>(joined.data()), joined.size());
}

Digest digest_of(std::string_view bytes) {
  return digest_in_pieces(bytes.size(), [&](std::size_t begin, std::size_t length) -> std::optional<Digest> {
    return generic_hash(bytes.data() + begin, length);
  });
}

// `length` bytes of `file` from its start, and their digest; nothing once the file holds fewer. The buffer is left
// unfilled, so that each piece's thread is the first to touch its part: the first touch of tens of megabytes is
// slow, and it is shared out.
std::optional<std::pair<ByteSpans, Digest>> read_and_digest(const FileDescriptor& file, std::size_t length) {
  const std::shared_ptr<char[]> bytes = std::make_shared_for_overwrite<char[]>(length);
  try {
    const Digest digest = digest_in_pieces(length, [&](std::size_t begin, std::size_t count) -> std::optional<Digest> {
      for (std::size_t done = 0; done < count;) {
        const ssize_t read = pread(file.get(), bytes.get() + begin + done, count - done, static_cast<off_t>(begin + done));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) return std::nullopt;
        done += static_cast<std::size_t>(read);
      }
      return generic_hash(bytes.get() + begin, count);
    });
    return std::pair{ByteSpans(std::shared_ptr<const char>(bytes, bytes.get()), length), digest};
  } catch (const EditRefused&) {
    return std::nullopt;
  }
}

}  // namespace

void KeptBases::add(Kept kept) {
  const std::lock_guard guard(lock_);
  std::erase_if(kept_, [&](const Kept& old) { return old.target == kept.target; });
  if (kept_.size() == max_kept) kept_.pop_front();
  kept_.push_back(std::move(kept));
}

void KeptBases::keep(const std::string& target, std::string id, ByteSpans bytes, const FileIdentity& written) {
  const std::size_t length = bytes.size();
  add({target, std::move(id), length, std::move(bytes), std::nullopt, written});
}

void KeptBases::keep_on_disk(const std::string& target, std::string id, std::string_view bytes,
                             const FileIdentity& read) {
  try {
    add({target, std::move(id), bytes.size(), {}, digest_of(bytes), read});
  } catch (const EditRefused&) {
    // Nothing kept: the first write sends the whole file.
  }
}

ByteSpans KeptBases::base(const std::string& target, std::string_view id, std::size_t length,
                          const FileIdentity& on_disk, const std::function<FileDescriptor()>& open_target) const {
  std::optional<Digest> digest;
  {
    const std::lock_guard guard(lock_);
    const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) { return kept.target == target; });
    if (found == kept_.end() || found->id != id) throw EditRefused("no base " + std::string(id) + " kept for " + target);
    if (found->length != length) throw EditRefused("the base kept for " + target + " is not of the announced length");
    if (!(found->written == on_disk)) throw EditRefused(target + " changed since its base was written");
    if (!found->digest) return found->bytes;
    digest = found->digest;
  }
  // A change that left the file's size and times as they were is seen here.
  const FileDescriptor file = open_target();
  auto read = file.valid() ? read_and_digest(file, length) : std::nullopt;
  if (!read || read->second != *digest) throw EditRefused(target + " changed since it was read");
  return std::move(read->first);
}

void KeptBases::forget(const std::string& target) {
  const std::lock_guard guard(lock_);
  std::erase_if(kept_, [&](const Kept& kept) { return kept.target == target; });
}

}  // namespace fabulanos
