#include "lib/document_path_for_page.hpp"

#include <filesystem>
#include <system_error>

#include "access/resolve_path.hpp"

namespace fabulanos {

std::string document_path_for_page(const std::string& argument) {
  const std::filesystem::path path(argument);
  std::filesystem::path through_last_parent;
  std::filesystem::path rest;
  for (const auto& component : path) {
    if (component == "..") {
      through_last_parent /= rest;
      through_last_parent /= component;
      rest.clear();
    } else {
      rest /= component;
    }
  }
  std::error_code error;
  // A relative name is the working directory's: kept as written, it would name another file once the page
  // stores it (the recent list) and a later start reads it from elsewhere.
  if (through_last_parent.empty()) {
    if (path.is_absolute()) return argument;
    const auto working_directory = std::filesystem::current_path(error);
    return error ? argument : (working_directory / path).lexically_normal().string();
  }
  const auto absolute = std::filesystem::absolute(through_last_parent, error);
  if (error) return argument;
  const auto directory = resolve_path(absolute);
  if (!directory) return argument;
  return (*directory / rest).string();
}

}  // namespace fabulanos
