#pragma once

#include <string>
#include <vector>

namespace fabulanos {

// Where a granted call may come from. Only pages of the application's own origin are granted.
enum class GrantOrigin { local };

// One grant of one host-service operation. A call matches when its page has the grant's origin
// and its window label matches a window pattern or its web-view label a web-view pattern.
struct CommandGrant {
  std::vector<std::string> window_patterns;
  std::vector<std::string> webview_patterns;
  GrantOrigin origin = GrantOrigin::local;
};

}  // namespace fabulanos
