#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fabulanos {

// Half the cores, at least one and at most four.
std::size_t default_deflating_threads();

// Each text deflated alone into the zlib format (a PDF's FlateDecode) at zlib's default level, the one the PDF
// writer uses for the streams it compresses itself; up to `threads` texts are deflated side by side. The results
// are in the order of the texts, and each is the same bytes for any number of threads. The texts are consumed:
// each is released once deflated.
std::vector<std::string> deflate_each(std::vector<std::string> texts, std::size_t threads);

}  // namespace fabulanos
