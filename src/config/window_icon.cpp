#include "config/window_icon.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace fabulanos {
namespace {

constexpr int icon_size = 32;
constexpr int samples_per_axis = 4;  // 16 samples per pixel smooth the edges

struct Point {
  double x;
  double y;
};

struct Colour {
  double red;
  double green;
  double blue;
};

constexpr Colour slate{0x2f, 0x48, 0x58};
constexpr Colour page{0xf6, 0xec, 0xd9};
constexpr Colour spine{0xd9, 0x9a, 0x4e};

bool inside_rounded_square(Point p) {
  constexpr double low = 1.0;
  constexpr double high = icon_size - 1.0;
  constexpr double radius = 7.0;
  const double dx = std::max({low + radius - p.x, 0.0, p.x - (high - radius)});
  const double dy = std::max({low + radius - p.y, 0.0, p.y - (high - radius)});
  return p.x >= low && p.x <= high && p.y >= low && p.y <= high && dx * dx + dy * dy <= radius * radius;
}

// Convex polygon with corners in clockwise order on screen (y grows downwards).
bool inside_polygon(Point p, std::span<const Point> corners) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Point a = corners[i];
    const Point b = corners[(i + 1) % corners.size()];
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
  }
  return true;
}

constexpr std::array<Point, 4> left_page{{{5.5, 9.0}, {15.2, 11.0}, {15.2, 25.0}, {5.5, 23.0}}};
constexpr std::array<Point, 4> right_page{{{16.8, 11.0}, {26.5, 9.0}, {26.5, 23.0}, {16.8, 25.0}}};
constexpr std::array<Point, 4> spine_strip{{{15.2, 11.0}, {16.8, 11.0}, {16.8, 26.0}, {15.2, 26.0}}};

// The colour at one sample point, or nothing where the picture is transparent.
const Colour* colour_at(Point p) {
  if (!inside_rounded_square(p)) return nullptr;
  if (inside_polygon(p, left_page) || inside_polygon(p, right_page)) return &page;
  if (inside_polygon(p, spine_strip)) return &spine;
  return &slate;
}

}  // namespace

WindowIcon default_window_icon() {
  WindowIcon icon{.width = icon_size, .height = icon_size, .rgba = {}};
  icon.rgba.reserve(icon_size * icon_size * 4);
  for (int row = 0; row < icon_size; ++row) {
    for (int column = 0; column < icon_size; ++column) {
      Colour sum{0, 0, 0};
      int covered = 0;
      for (int sy = 0; sy < samples_per_axis; ++sy) {
        for (int sx = 0; sx < samples_per_axis; ++sx) {
          const Point sample{column + (sx + 0.5) / samples_per_axis, row + (sy + 0.5) / samples_per_axis};
          if (const Colour* colour = colour_at(sample)) {
            sum = {sum.red + colour->red, sum.green + colour->green, sum.blue + colour->blue};
            ++covered;
          }
        }
      }
      const auto channel = [&](double total) {
        return static_cast<std::uint8_t>(covered == 0 ? 0 : std::lround(total / covered));
      };
      icon.rgba.push_back(channel(sum.red));
      icon.rgba.push_back(channel(sum.green));
      icon.rgba.push_back(channel(sum.blue));
      icon.rgba.push_back(static_cast<std::uint8_t>(
          std::lround(255.0 * covered / (samples_per_axis * samples_per_axis))));
    }
  }
  return icon;
}

}  // namespace fabulanos
