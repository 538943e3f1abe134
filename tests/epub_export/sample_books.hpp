#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "epub_export/epub_request_decoding.hpp"

namespace fabulanos {

// A 1 x 1 pixel PNG picture.
std::vector<std::uint8_t> tiny_png();

// A book with everything a request can carry: cover, front matter out of the contents, chapters
// with subheadings and EPUB 3 notes, a picture page, a font and pictures as resources, every
// metadata field, contributors with roles and a series.
ExportEpubArguments full_book();

// One chapter and nothing else.
ExportEpubArguments minimal_book();

// Runs the packager on a request; fails the test and answers no bytes when it fails.
std::vector<std::uint8_t> packaged(ExportEpubArguments book);

// The decompressed text of the archive entry `name`; empty when there is none.
std::string entry_text(const std::vector<std::uint8_t>& archive, const std::string& name);

}  // namespace fabulanos
