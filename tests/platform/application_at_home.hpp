#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/webview/application.hpp"
#include "platform/webview/webview_error.hpp"

namespace fabulanos::testing {

// The application as it starts for a user whose home is `home` (the XDG folders follow it); null without a
// display, with what is missing in `missing`.
inline std::unique_ptr<Application> application_at_home(const std::filesystem::path& home, std::string& missing) {
  setenv("HOME", home.c_str(), 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(name);
  try {
    return ApplicationBuilder().build(build_context());
  } catch (const WebViewError& error) {
    missing = std::string("a display (") + error.what() + ")";
    return nullptr;
  }
}

}  // namespace fabulanos::testing
