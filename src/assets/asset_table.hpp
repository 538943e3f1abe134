#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace fabulanos {

// One file of the front end's build output, stored as a single brotli stream.
struct EmbeddedAsset {
  std::string_view path;  // from the output root, with a leading "/"
  std::span<const std::uint8_t> compressed;
};

// Hashes of the inline scripts of one page, as CSP source expressions.
struct PageScriptHashes {
  std::string_view page;
  std::span<const std::string_view> hashes;
};

// A static, read-only map from path to asset. Lookups allocate nothing; the arrays it views must
// outlive it, and `assets` and `pages` must be sorted by path.
class AssetTable {
 public:
  constexpr AssetTable(std::span<const EmbeddedAsset> assets, std::span<const std::string_view> script_hashes,
                       std::span<const PageScriptHashes> pages)
      : assets_(assets), script_hashes_(script_hashes), pages_(pages) {}

  const EmbeddedAsset* find(std::string_view path) const;
  std::span<const EmbeddedAsset> assets() const { return assets_; }
  // One 'sha256-…' source per script of the table; they apply to every served page.
  std::span<const std::string_view> script_hashes() const { return script_hashes_; }
  // The page's own inline-script hashes; empty for a page without an entry.
  std::span<const std::string_view> page_script_hashes(std::string_view page) const;

 private:
  std::span<const EmbeddedAsset> assets_;
  std::span<const std::string_view> script_hashes_;
  std::span<const PageScriptHashes> pages_;
};

// The table generated at build time from the front end's build output.
const AssetTable& embedded_assets();

}  // namespace fabulanos
