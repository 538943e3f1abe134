#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "epub_export/epub_request.hpp"

namespace fabulanos {

// The metadata the EPUB writer does not write itself, as lines for the package document: the
// ISBN, the publisher, the contributors with their roles and the series. Empty when there is
// nothing to add.
std::string extra_metadata_xml(const EpubMetadata& metadata);

// Copies an EPUB archive entry by entry, unchanged but for its package document (every entry
// whose name ends in "content.opf"), whose text gains the subtitle after the title, its own id
// prefix "epub-language-" for the language elements, and the extra metadata before the end of the
// metadata section. The patched document is deflated and dated 1980-01-01 00:00:00; every other
// entry keeps its compressed bytes, method and place. Throws ZipError with the ZIP library's text,
// or EpubError when the package document is not UTF-8.
std::vector<std::uint8_t> rewrite_opf(std::span<const std::uint8_t> archive, std::string_view extra_metadata,
                                      const std::optional<std::string>& subtitle);

// The package document's text with the three patches of rewrite_opf applied.
std::string patched_package_document(std::string text, std::string_view extra_metadata,
                                     const std::optional<std::string>& subtitle);

}  // namespace fabulanos
