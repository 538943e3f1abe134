#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fabulanos {

// A raw picture: 4 bytes per pixel (red, green, blue, alpha; not premultiplied), rows top to bottom.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The application's picture, an open book on a rounded slate square, drawn at size x size pixels.
// The package's icons are drawn from it too, so every size shows the same picture.
WindowIcon draw_window_icon(int size);

// The default window icon: the picture at 32 x 32.
WindowIcon default_window_icon();

// The same picture as an SVG document, for desktops that scale icons themselves.
std::string window_icon_svg();

}  // namespace fabulanos
