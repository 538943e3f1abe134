#pragma once

#include <stdexcept>
#include <string>

namespace fabulanos {

// The EPUB writer refused a book or its package document could not be patched; what() is the
// text the export_epub call is rejected with.
class EpubError : public std::runtime_error {
 public:
  explicit EpubError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace fabulanos
