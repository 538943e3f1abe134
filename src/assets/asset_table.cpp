/*
 * Finds assets and per-page script hashes by binary search over sorted arrays, without copying.
 * Both lookups share find_sorted() and differ only in the key they extract; what they return
 * points into the viewed arrays.
 */
#include "assets/asset_table.hpp"

#include <algorithm>

namespace fabulanos {
namespace {

template <typename Entry, typename Key>
const Entry* find_sorted(std::span<const Entry> entries, std::string_view path, Key key) {
  const auto found = std::lower_bound(entries.begin(), entries.end(), path,
                                      [&](const Entry& entry, std::string_view wanted) { return key(entry) < wanted; });
  // lower_bound yields the first entry not less than the path, so a missing path lands on its
  // successor or on the end; hence both tests.
  return found != entries.end() && key(*found) == path ? &*found : nullptr;
}

}  // namespace

const EmbeddedAsset* AssetTable::find(std::string_view path) const {
  return find_sorted(assets_, path, [](const EmbeddedAsset& asset) { return asset.path; });
}

std::span<const std::string_view> AssetTable::page_script_hashes(std::string_view page) const {
  const PageScriptHashes* entry = find_sorted(pages_, page, [](const PageScriptHashes& p) { return p.page; });
  return entry != nullptr ? entry->hashes : std::span<const std::string_view>{};
}

}  // namespace fabulanos
