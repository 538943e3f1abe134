/*
 * Resolves a path on disk only as far as its last ".." and keeps the components after it as they
 * were written. When there is no "..", or a lookup fails, the argument comes back unchanged. The
 * launch variant runs this first and then anchors a result that is still relative.
 */
#include "lib/document_path_for_page.hpp"

#include <filesystem>
#include <system_error>

#include "access/resolve_path.hpp"

namespace fabulanos {

std::string document_path_for_page(const std::string& argument) {
  const std::filesystem::path path(argument);
  std::filesystem::path through_last_parent;
  std::filesystem::path rest;
  // For "a/../b/c.fabulano" the loop ends with "a/.." in through_last_parent and "b/c.fabulano" in
  // rest, so only "a/.." is looked up on disk.
  for (const auto& component : path) {
    if (component == "..") {
      through_last_parent /= rest;
      through_last_parent /= component;
      rest.clear();
    } else {
      rest /= component;
    }
  }
  if (through_last_parent.empty()) return argument;
  std::error_code error;
  const auto absolute = std::filesystem::absolute(through_last_parent, error);
  if (error) return argument;
  const auto directory = resolve_path(absolute);
  if (!directory) return argument;
  return (*directory / rest).string();
}

std::string launch_document_path_for_page(const std::string& argument) {
  auto path = document_path_for_page(argument);
  if (std::filesystem::path(path).is_absolute()) return path;
  std::error_code error;
  const auto working_directory = std::filesystem::current_path(error);
  return error ? path : (working_directory / path).lexically_normal().string();
}

}  // namespace fabulanos
