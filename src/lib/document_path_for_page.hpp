#pragma once

#include <string>

namespace fabulanos {

// The path of a handed-over document as the page gets it: as written, except that a path with a
// ".." component, which the file service refuses, has everything up to its last ".." replaced by
// the directory the kernel reaches there (links followed, as opening the path would follow
// them). The rest stays as written, so a link named as the document is still the document's
// name. Relative paths are taken against the working directory; a link loop on the way leaves
// the path as written. Touches nothing but the lookups.
std::string document_path_for_page(const std::string& argument);

// document_path_for_page of the document named at launch, a relative path made absolute against
// the working directory (as the kernel names it): the page keeps the path (the recent list, the
// last document), and a start from another directory must find the same file. A working
// directory that is gone leaves it relative.
std::string launch_document_path_for_page(const std::string& argument);

}  // namespace fabulanos
