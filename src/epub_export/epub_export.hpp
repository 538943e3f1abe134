#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "epub_export/epub_request.hpp"

namespace fabulanos {

// Packages a book as an EPUB 3.0 file: a contents page "toc.xhtml" first (left out when
// `contents_page` is false and some page has a navigation entry), then one page
// "chapter_<n>.xhtml" per chapter (n from 1, over all chapters), the cover as "cover.png", the
// stylesheet as "stylesheet.css" linked from every page, and the resources under their names.
// Answers the file's bytes, or the error text of the EPUB or ZIP writer. Pure: reads and writes no
// file and keeps nothing.
std::variant<std::vector<std::uint8_t>, std::string> export_epub(
    const std::string& title, std::vector<EpubChapter> chapters, std::optional<EpubMetadata> metadata,
    std::optional<std::vector<std::uint8_t>> cover_png, std::optional<EpubLabels> labels,
    std::optional<std::string> stylesheet, std::optional<std::vector<EpubResource>> resources,
    bool contents_page = true);

}  // namespace fabulanos
