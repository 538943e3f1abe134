#include "platform/services/kept_bases.hpp"

#include <algorithm>

namespace fabulanos {
namespace {

// A document, its autosave and a document saved under another name or two.
constexpr std::size_t max_kept = 4;

}  // namespace

void KeptBases::keep(const std::string& target, std::string id, ByteSpans bytes, const FileIdentity& written) {
  const std::lock_guard guard(lock_);
  std::erase_if(kept_, [&](const Kept& kept) { return kept.target == target; });
  if (kept_.size() == max_kept) kept_.pop_front();
  kept_.push_back({target, std::move(id), std::move(bytes), written});
}

ByteSpans KeptBases::base(const std::string& target, std::string_view id, std::size_t length,
                          const FileIdentity& on_disk) const {
  const std::lock_guard guard(lock_);
  const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) { return kept.target == target; });
  if (found == kept_.end() || found->id != id) throw EditRefused("no base " + std::string(id) + " kept for " + target);
  if (found->bytes.size() != length)
    throw EditRefused("the base kept for " + target + " is not of the announced length");
  if (!(found->written == on_disk)) throw EditRefused(target + " changed since its base was written");
  return found->bytes;
}

void KeptBases::forget(const std::string& target) {
  const std::lock_guard guard(lock_);
  std::erase_if(kept_, [&](const Kept& kept) { return kept.target == target; });
}

}  // namespace fabulanos
