#include "platform/services/kept_bases.hpp"

#include <sodium.h>

#include <algorithm>

namespace fabulanos {
namespace {

// A document, its autosave and a document saved under another name or two.
constexpr std::size_t max_kept = 4;

}  // namespace

KeptBases::Digest KeptBases::digest_of(std::string_view bytes) {
  // Picks the library's fastest code for this processor; safe to call again, from any thread.
  if (sodium_init() < 0) throw EditRefused("no digest of the kept bytes can be made");
  Digest digest{};
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                     nullptr, 0);
  return digest;
}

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
  add({target, std::move(id), bytes.size(), {}, digest_of(bytes), read});
}

ByteSpans KeptBases::base(const std::string& target, std::string_view id, std::size_t length,
                          const FileIdentity& on_disk, const std::function<std::string()>& read_target) const {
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
  std::string read = read_target();
  if (read.size() != length || digest_of(read) != *digest) throw EditRefused(target + " changed since it was read");
  return ByteSpans(std::move(read));
}

void KeptBases::forget(const std::string& target) {
  const std::lock_guard guard(lock_);
  std::erase_if(kept_, [&](const Kept& kept) { return kept.target == target; });
}

}  // namespace fabulanos
