#pragma once

#include <string_view>

namespace fabulanos {

// The MIME type of a served file, from its extension (case-insensitive); "application/octet-stream"
// for anything unknown.
std::string_view mime_type_for(std::string_view path);

}  // namespace fabulanos
