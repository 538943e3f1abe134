#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "config/window_icon.hpp"

namespace fabulanos {

using Bytes = std::vector<std::uint8_t>;

// The picture as a PNG file.
Bytes png_file(const WindowIcon& picture);

// A Windows icon: one PNG-compressed image per size, each at most 256 pixels wide.
Bytes ico_file(const std::vector<std::pair<int, Bytes>>& png_by_size);

// A macOS icon: four-character element type and PNG bytes, in the order given.
struct IcnsElement {
  char type[4];
  Bytes png;
};
Bytes icns_file(const std::vector<IcnsElement>& elements);

}  // namespace fabulanos
