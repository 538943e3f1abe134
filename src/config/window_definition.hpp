#pragma once

#include <string>

namespace fabulanos {

// One window of the configuration. Sizes are logical pixels; every setting not listed keeps the
// window system's default (resizable, decorated, visible, focused, no maximum size, no position).
struct WindowDefinition {
  std::string label;
  std::string title;
  std::string url;  // application-relative page served from the embedded assets
  int width = 0;    // size when not maximized
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool maximized = false;
  bool create = true;  // built when the event loop is ready
};

}  // namespace fabulanos
