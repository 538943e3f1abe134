/*
 * Builds a web context on a website data manager of its own; the context keeps a reference to the
 * manager, so the local one may go on return.
 */
#include "platform/webview/web_context.hpp"

namespace fabulanos {

GObjectPtr<WebKitWebContext> create_web_context(const ApplicationDirectories& directories) {
  const auto data_manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(
      webkit_website_data_manager_new("base-data-directory", directories.local_data.c_str(), "base-cache-directory",
                                      directories.cache.c_str(), nullptr));
  return GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data_manager.get()));
}

}  // namespace fabulanos
