#include "access/path_argument.hpp"

#include <glib.h>

#include <memory>
#include <string>

#include "access/access_error.hpp"

namespace fabulanos {
namespace {

bool has_parent_component(const std::filesystem::path& path) {
  for (const auto& component : path) {
    if (component == "..") return true;
  }
  return false;
}

std::filesystem::path path_of_file_url(std::string_view url) {
  const std::string text(url);
  gchar* host = nullptr;
  GError* error = nullptr;
  std::unique_ptr<gchar, decltype(&g_free)> filename(g_filename_from_uri(text.c_str(), &host, &error), g_free);
  std::unique_ptr<gchar, decltype(&g_free)> host_owner(host, g_free);
  if (error != nullptr) g_error_free(error);
  // A file URL on another machine does not name a local path.
  if (!filename || (host != nullptr && std::string_view(host) != "localhost")) {
    throw AccessError("invalid file URL: " + text);
  }
  return filename.get();
}

}  // namespace

void refuse_overlong_path(std::string_view path) {
  if (path.size() > max_path_length) {
    throw AccessError("path too long: more than " + std::to_string(max_path_length) + " bytes");
  }
}

std::filesystem::path parse_path_argument(std::string_view text) {
  // The C calls behind every file operation stop at a NUL, so the path checked would not be the
  // path used.
  if (text.find('\0') != std::string_view::npos) throw forbidden_path(text.substr(0, text.find('\0')));
  const bool url = text.starts_with("file:");
  if (!url) refuse_overlong_path(text);
  std::filesystem::path path = url ? path_of_file_url(text) : std::filesystem::path(text);
  if (url) refuse_overlong_path(path.native());
  if (has_parent_component(path)) throw AccessError(std::string(traversal_message));
  return path;
}

}  // namespace fabulanos
