#include "platform/services/kept_bases.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

namespace fabulanos {
namespace {

// A document, its autosave and a document saved under another name or two.
constexpr std::size_t max_kept = 4;

std::shared_future<std::optional<BytesFingerprint>> fingerprint_soon(std::shared_ptr<const std::string> bytes) {
  // The call is kept as long as its answer: the bytes go once they are fingerprinted.
  auto fingerprint = [bytes = std::move(bytes)]() mutable -> std::optional<BytesFingerprint> {
    const auto read = std::move(bytes);
    try {
      return BytesFingerprint(*read);
    } catch (const ServiceError&) {
      // Nothing to compare with: the first write sends the whole file.
      return std::nullopt;
    }
  };
  try {
    return std::async(std::launch::async, std::move(fingerprint)).share();
  } catch (const std::system_error&) {
    // No thread to spare: the bytes wait for the first write, which makes it.
    return std::async(std::launch::deferred, std::move(fingerprint)).share();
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
  add({target, std::move(id), length, std::move(bytes), {}, {}, written});
}

void KeptBases::keep_read(const std::string& target, std::string id, std::shared_ptr<const std::string> bytes,
                          const FileIdentity& read) {
  const std::size_t length = bytes->size();
  add({target, std::move(id), length, {}, fingerprint_soon(std::move(bytes)), {}, read});
}

void KeptBases::read_again_ahead(const std::string& target, FileDescriptor file) {
  const std::lock_guard guard(lock_);
  const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) { return kept.target == target; });
  if (found == kept_.end() || !found->fingerprint.valid()) return;
  try {
    found->read_ahead = std::async(std::launch::async, [fingerprint = found->fingerprint, file = std::move(file)] {
                          const auto& made = fingerprint.get();
                          return made ? made->read_again(file) : std::nullopt;
                        }).share();
  } catch (const std::system_error&) {
    // No thread to spare: the edit reads the bytes itself.
  }
}

ByteSpans KeptBases::base(const std::string& target, std::string_view id, std::size_t length,
                          const FileIdentity& on_disk, const std::function<FileDescriptor()>& open_target) {
  std::shared_future<std::optional<BytesFingerprint>> fingerprint;
  std::shared_future<std::optional<ByteSpans>> read_ahead;
  {
    const std::lock_guard guard(lock_);
    const auto found =
        std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) { return kept.target == target; });
    if (found == kept_.end() || found->id != id)
      throw EditRefused("no base " + std::string(id) + " kept for " + target);
    if (found->length != length) throw EditRefused("the base kept for " + target + " is not of the announced length");
    if (!(found->written == on_disk)) throw EditRefused(target + " changed since its base was written");
    if (!found->fingerprint.valid()) return found->bytes;
    fingerprint = found->fingerprint;
    // Bytes read ahead serve one edit: a later one reads them again.
    read_ahead = std::exchange(found->read_ahead, {});
  }
  if (read_ahead.valid()) {
    auto again = read_ahead.get();
    if (!again) throw EditRefused(target + " changed since it was read");
    return std::move(*again);
  }
  const auto& made = fingerprint.get();
  if (!made) throw EditRefused("no fingerprint of " + target + " as it was read");
  // A change that left the file's size and times as they were is seen here.
  auto again = made->read_again(open_target());
  if (!again) throw EditRefused(target + " changed since it was read");
  return std::move(*again);
}

void KeptBases::forget(const std::string& target) {
  const std::lock_guard guard(lock_);
  std::erase_if(kept_, [&](const Kept& kept) { return kept.target == target; });
}

}  // namespace fabulanos
