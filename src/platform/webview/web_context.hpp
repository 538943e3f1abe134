#pragma once

#include <webkit2/webkit2.h>

#include "config/application_directories.hpp"
#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {

// A web context whose website data (storage, databases, cookies) lives in the local data directory
// and whose caches live in the cache directory.
GObjectPtr<WebKitWebContext> create_web_context(const ApplicationDirectories& directories);

}  // namespace fabulanos
