/*
 * Joins path parts through GLib, which takes a null-terminated array of C strings; the array only
 * borrows them from `parts`, and the result is copied out.
 */
#include "platform/services/path_service.hpp"

#include <glib.h>

#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {

std::string PathService::join(const std::vector<std::string>& parts) {
  std::vector<const gchar*> elements;
  elements.reserve(parts.size() + 1);
  for (const auto& part : parts) elements.push_back(part.c_str());
  elements.push_back(nullptr);
  const GCharPtr joined(g_build_filenamev(const_cast<gchar**>(elements.data())));
  return joined.get();
}

}  // namespace fabulanos
