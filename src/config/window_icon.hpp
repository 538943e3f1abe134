#pragma once

#include <cstdint>
#include <vector>

namespace fabulanos {

// A raw picture: 4 bytes per pixel (red, green, blue, alpha; not premultiplied), rows top to bottom.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The default window icon, 32 x 32: an open book on a rounded slate square.
WindowIcon default_window_icon();

}  // namespace fabulanos
