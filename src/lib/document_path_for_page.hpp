#pragma once

#include <string>

namespace fabulanos {

// The path of a handed-over document as the page gets it: as written, except that a path with a
// ".." component, which the file service refuses, has everything up to its last ".." replaced by
// the directory the kernel reaches there (links followed, as opening the path would follow
// them). The rest stays as written, so a link named as the document is still the document's
// name. A relative path is made absolute against the working directory (as the kernel names
// it); a link loop on the way, or a working directory that is gone, leaves the path as written.
// Touches nothing but the lookups.
std::string document_path_for_page(const std::string& argument);

}  // namespace fabulanos
