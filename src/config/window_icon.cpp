/*
 * Draws the application's icon from one set of shape constants, either as pixels at a chosen size
 * or as an SVG document. For pixels, each one is sampled at several points mapped back onto the
 * drawing's grid, and the colours found there are averaged. The SVG writes the same rectangle and
 * polygons as text, so a change to the constants reaches both forms, while a new shape must be
 * added to both colour_at and window_icon_svg.
 */
#include "config/window_icon.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>

namespace fabulanos {
namespace {

// The drawing's shapes are laid out on a 32 x 32 grid; other sizes scale it.
constexpr int icon_size = 32;
constexpr int samples_per_axis = 4;  // 16 samples per pixel smooth the edges

struct Point {
  double x;
  double y;
};

// Channels run from 0 to 255 but are doubles, so that samples can be summed before averaging.
struct Colour {
  double red;
  double green;
  double blue;
};

constexpr Colour slate{0x2f, 0x48, 0x58};
constexpr Colour page{0xf6, 0xec, 0xd9};
constexpr Colour spine{0xd9, 0x9a, 0x4e};

// One grid unit on each side stays outside the square and therefore transparent.
constexpr double square_low = 1.0;
constexpr double square_high = icon_size - 1.0;
constexpr double square_radius = 7.0;

bool inside_rounded_square(Point p) {
  // Distance past the straight part of the sides, which runs from 8 to 24, and zero within it. At
  // (2, 2) both distances are 6, and 72 exceeds 49, so the corner is cut away; at (2, 16) only 36
  // remains, which is inside.
  const double dx = std::max({square_low + square_radius - p.x, 0.0, p.x - (square_high - square_radius)});
  const double dy = std::max({square_low + square_radius - p.y, 0.0, p.y - (square_high - square_radius)});
  return p.x >= square_low && p.x <= square_high && p.y >= square_low && p.y <= square_high &&
         dx * dx + dy * dy <= square_radius * square_radius;
}

// Convex polygon with corners in clockwise order on screen (y grows downwards).
bool inside_polygon(Point p, std::span<const Point> corners) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Point a = corners[i];
    const Point b = corners[(i + 1) % corners.size()];
    // The cross product is negative when the point lies to the outer side of an edge. For the left
    // page's top edge and (10, 16) it is 9.7 * 7 - 2 * 4.5 = 58.9, so the point passes. Points
    // exactly on an edge count as inside, and corners listed the other way round would reject the
    // interior.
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
  // Pages come before the spine, so on the edges they share the page colour wins.
  if (inside_polygon(p, left_page) || inside_polygon(p, right_page)) return &page;
  if (inside_polygon(p, spine_strip)) return &spine;
  return &slate;
}

std::string hex(Colour colour) {
  // Exactly fits "#", six digits and the terminating null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(colour.red),
                static_cast<unsigned>(colour.green), static_cast<unsigned>(colour.blue));
  return text;
}

// %g drops needless zeros, so 9.0 is written as "9" and 5.5 as "5.5".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string svg_polygon(std::span<const Point> corners, Colour colour) {
  std::string path;
  for (const Point corner : corners) {
    path += (path.empty() ? "M" : " L") + number(corner.x) + " " + number(corner.y);
  }
  return "  <path d=\"" + path + " Z\" fill=\"" + hex(colour) + "\"/>\n";
}

}  // namespace

WindowIcon draw_window_icon(int size) {
  if (size <= 0) throw std::invalid_argument("an icon needs a size of at least one pixel");
  // Grid units per pixel: 0.5 at size 64, 2 at size 16.
  const double scale = static_cast<double>(icon_size) / size;
  WindowIcon icon{.width = size, .height = size, .rgba = {}};
  icon.rgba.reserve(static_cast<std::size_t>(size) * size * 4);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      Colour sum{0, 0, 0};
      int covered = 0;
      for (int sy = 0; sy < samples_per_axis; ++sy) {
        for (int sx = 0; sx < samples_per_axis; ++sx) {
          // Samples sit at the centres of a 4 x 4 subdivision. At size 32 the first column samples
          // x at 0.125, 0.375, 0.625 and 0.875.
          const Point sample{(column + (sx + 0.5) / samples_per_axis) * scale,
                             (row + (sy + 0.5) / samples_per_axis) * scale};
          if (const Colour* colour = colour_at(sample)) {
            sum = {sum.red + colour->red, sum.green + colour->green, sum.blue + colour->blue};
            ++covered;
          }
        }
      }
      const auto channel = [&](double total) {
        // Divides by the covered samples only, so edge pixels keep their full colour and alpha
        // alone carries the coverage. A pixel with none becomes transparent black instead of
        // dividing by zero.
        return static_cast<std::uint8_t>(covered == 0 ? 0 : std::lround(total / covered));
      };
      icon.rgba.push_back(channel(sum.red));
      icon.rgba.push_back(channel(sum.green));
      icon.rgba.push_back(channel(sum.blue));
      // With 8 of 16 samples covered, 127.5 rounds to 128.
      icon.rgba.push_back(
          static_cast<std::uint8_t>(std::lround(255.0 * covered / (samples_per_axis * samples_per_axis))));
    }
  }
  return icon;
}

WindowIcon default_window_icon() { return draw_window_icon(icon_size); }

std::string window_icon_svg() {
  const std::string side = number(square_high - square_low);
  // Later shapes paint over earlier ones, so the slate square must come first.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + number(icon_size) + " " + number(icon_size) +
         "\">\n  <rect x=\"" + number(square_low) + "\" y=\"" + number(square_low) + "\" width=\"" + side +
         "\" height=\"" + side + "\" rx=\"" + number(square_radius) + "\" fill=\"" + hex(slate) + "\"/>\n" +
         svg_polygon(left_page, page) + svg_polygon(right_page, page) + svg_polygon(spine_strip, spine) + "</svg>\n";
}

}  // namespace fabulanos
