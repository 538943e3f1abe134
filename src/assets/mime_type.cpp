/*
 * Maps the extension of a path to a MIME type through a small fixed table, falling back to a
 * generic binary type.
 */
#include "assets/mime_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace fabulanos {
namespace {

struct ExtensionType {
  std::string_view extension;
  std::string_view mime_type;
};

// Keys are lower case and without the dot, because the lookup lowercases the extension and
// compares for equality. The array size must equal the number of rows: a spare row would have an
// empty extension and give "name." an empty type.
constexpr std::array<ExtensionType, 16> extension_types{{
    {"css", "text/css"},
    {"gif", "image/gif"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"js", "text/javascript"},
    {"json", "application/json"},
    {"mjs", "text/javascript"},
    {"png", "image/png"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
    {"webp", "image/webp"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
}};

}  // namespace

std::string_view mime_type_for(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a directory: "/v1.2/readme" has no extension, while
  // "/a/lib.min.JS" yields "JS".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  std::string extension(path.substr(dot + 1));
  // tolower is undefined for negative values other than EOF, which a plain char may hold, hence
  // the unsigned char parameter.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto found = std::find_if(extension_types.begin(), extension_types.end(),
                                  [&](const ExtensionType& entry) { return entry.extension == extension; });
  return found != extension_types.end() ? found->mime_type : "application/octet-stream";
}

}  // namespace fabulanos
