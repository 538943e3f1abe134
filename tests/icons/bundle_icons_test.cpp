/*
 * Checks the icon files drawn by the build against the window icon that the program holds in
 * memory. Each picture is read from the build folder and decoded to plain RGBA, then either
 * compared byte for byte at 32 pixels or shrunk to that size and compared with a small tolerance.
 * The Windows and Mac containers are taken apart by hand, using the byte-order helpers, and their
 * images go through the same decoder. The tests only read files, so the icons must have been built
 * beforehand.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "config/application_configuration.hpp"
#include "config/window_icon.hpp"

namespace fabulanos {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The macro comes from the build and must expand to a string or path naming the folder that holds
// the icons directory.
const fs::path host_folder = FABULANOS_HOST_BUILD_FOLDER;

// A file that can't be opened gives an empty vector and no exception; the trouble then shows up as
// a failed decode.
Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decoded picture as straight RGBA rows, whatever the file's own layout.
WindowIcon decoded(GdkPixbuf* pixbuf) {
  // The function takes over the caller's reference to the pixbuf and releases it at the end, so
  // the pixbuf must not be used after the call.
  WindowIcon picture{.width = gdk_pixbuf_get_width(pixbuf), .height = gdk_pixbuf_get_height(pixbuf), .rgba = {}};
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Rows are found through the stride because they may be padded beyond width times channels.
      // A picture with three channels has no alpha, so each pixel counts as opaque.
      const guchar* pixel = pixels + y * stride + x * channels;
      picture.rgba.insert(picture.rgba.end(), {pixel[0], pixel[1], pixel[2], channels == 4 ? pixel[3] : guchar{255}});
    }
  }
  g_object_unref(pixbuf);
  return picture;
}

WindowIcon decoded(const Bytes& file) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* error = nullptr;
  const bool read =
      gdk_pixbuf_loader_write(loader, file.data(), file.size(), &error) && gdk_pixbuf_loader_close(loader, &error);
  EXPECT_TRUE(read) << (error != nullptr ? error->message : "");
  g_clear_error(&error);
  GdkPixbuf* pixbuf = read ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  // The loader keeps ownership of its pixbuf, so an extra reference is taken here for the other
  // overload to release. Without it the pixbuf would be released once too often when the loader
  // goes.
  WindowIcon picture = pixbuf != nullptr ? decoded(GDK_PIXBUF(g_object_ref(pixbuf))) : WindowIcon{};
  g_object_unref(loader);
  return picture;
}

WindowIcon decoded(const fs::path& path) { return decoded(read_file(path)); }

// Shrinks a picture whose side is a multiple of `side` by averaging blocks, in premultiplied colour,
// and answers how far it lies from the window icon: the mean difference of its channels, 0 to 255.
double distance_from_window_icon(const WindowIcon& picture) {
  // The picture must be square, since the block size comes from the width alone. A picture
  // narrower than the icon gives a block of 0 and a result that is not a number, which fails the
  // callers' comparison.
  const WindowIcon icon = default_window_icon();
  const int block = picture.width / icon.width;
  double total = 0;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (int by = 0; by < block; ++by) {
        for (int bx = 0; bx < block; ++bx) {
          // With a picture 128 wide the block is 4. For x 2, y 1, bx 1 and by 3 this is row 7,
          // column 9, so the index is (7 * 128 + 9) * 4 = 3620.
          const std::uint8_t* pixel = &picture.rgba[((y * block + by) * picture.width + x * block + bx) * 4];
          // Weighting by alpha keeps the hidden colour of transparent pixels out of the mean: a
          // value of 200 at alpha 128 counts as about 100, and at alpha 0 as nothing.
          for (int c = 0; c < 3; ++c) sum[c] += pixel[c] * pixel[3] / 255.0;
          sum[3] += pixel[3];
        }
      }
      const std::uint8_t* expected = &icon.rgba[(y * icon.width + x) * 4];
      for (int c = 0; c < 4; ++c) {
        const double want = c == 3 ? expected[3] : expected[c] * expected[3] / 255.0;
        total += std::abs(sum[c] / (block * block) - want);
      }
    }
  }
  return total / (icon.width * icon.height * 4);
}

// Starts at the last byte, which is the most significant: the bytes 20 01 in hex give 0x0120, or
// 288. Reading past the end throws from at() and so fails the test.
std::uint32_t little_endian(const Bytes& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes.at(at + i);
  return value;
}

std::uint32_t big_endian(const Bytes& bytes, std::size_t at) {
  // The first byte is widened before the shift because a value of 128 or more moved by 24 bits
  // would not fit in a signed int.
  return std::uint32_t{bytes.at(at)} << 24 | bytes.at(at + 1) << 16 | bytes.at(at + 2) << 8 | bytes.at(at + 3);
}

// Filled before main runs, so an exception thrown here would end the program before any test
// starts.
const std::vector<std::string> configured = application_configuration().bundle_icons;

TEST(BundleIcons, TheConfiguredFilesAreDrawnAtTheirPaths) {
  // The order of the list counts as well, since whole vectors are compared.
  ASSERT_EQ(configured, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                                  "icons/icon.icns", "icons/icon.ico"}));
  for (const std::string& path : configured) EXPECT_TRUE(fs::is_regular_file(host_folder / path)) << path;
}

// No scaling is involved at this size, so no tolerance is allowed.
TEST(BundleIcons, TheSmallPngHoldsExactlyTheWindowIconsPixels) {
  const WindowIcon png = decoded(host_folder / "icons/32x32.png");
  const WindowIcon icon = default_window_icon();
  EXPECT_EQ(png.width, 32);
  EXPECT_EQ(png.height, 32);
  EXPECT_EQ(png.rgba, icon.rgba);
}

struct SizedPicture {
  const char* path;
  int size;
};

// Every size shows the window icon's picture: shrunk to 32 pixels, it differs only by rounding.
TEST(BundleIcons, EveryPngIsTheWindowIconAtTheSizeItsNameSays) {
  const SizedPicture pictures[] = {
      {"icons/128x128.png", 128},
      {"icons/128x128@2x.png", 256},
      {"icons/hicolor/32x32/apps/dev.tovk.fabulanos.png", 32},
      {"icons/hicolor/64x64/apps/dev.tovk.fabulanos.png", 64},
      {"icons/hicolor/256x256/apps/dev.tovk.fabulanos.png", 256},
      {"icons/hicolor/512x512/apps/dev.tovk.fabulanos.png", 512},
  };
  for (const auto& [path, size] : pictures) {
    const WindowIcon picture = decoded(host_folder / path);
    // Both sides are asserted before the distance is taken, because that function trusts the width
    // to find every pixel. A wrong size therefore ends the test at that picture.
    ASSERT_EQ(picture.width, size) << path;
    ASSERT_EQ(picture.height, size) << path;
    EXPECT_LT(distance_from_window_icon(picture), 3.0) << path;
  }
}

// Compares sizes only: 16, 22, 24 and 48 are not multiples of 32, so averaging whole blocks would
// not work for them.
TEST(BundleIcons, TheThemeHasEverySizeADesktopLooksFor) {
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const WindowIcon picture = decoded(host_folder / "icons/hicolor" / folder / "apps/dev.tovk.fabulanos.png");
    EXPECT_EQ(picture.width, size);
    EXPECT_EQ(picture.height, size);
  }
}

TEST(BundleIcons, TheScalableIconIsTheSameDrawing) {
  const fs::path svg = host_folder / "icons/hicolor/scalable/apps/dev.tovk.fabulanos.svg";
  GError* error = nullptr;
  // Drawn at 256 so that each icon pixel is the mean of an 8 by 8 block. The returned reference is
  // handed to decoded, which releases it.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_size(svg.c_str(), 256, 256, &error);
  ASSERT_NE(pixbuf, nullptr) << error->message;
  const WindowIcon picture = decoded(pixbuf);
  ASSERT_EQ(picture.width, 256);
  EXPECT_LT(distance_from_window_icon(picture), 3.0);
}

// Directory entries of 16 bytes after a 6-byte header; each names its image's size and place.
TEST(BundleIcons, TheWindowsIconHoldsEachSizeUpTo256AsPng) {
  const Bytes ico = read_file(host_folder / "icons/icon.ico");
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(little_endian(ico, 0, 2), 0u);
  EXPECT_EQ(little_endian(ico, 2, 2), 1u);
  std::map<int, WindowIcon> images;
  for (std::uint32_t i = 0; i < little_endian(ico, 4, 2); ++i) {
    // The first entry starts at byte 6, the second at 22.
    const std::size_t entry = 6 + 16 * i;
    // One byte can't hold 256, so the format writes that side as 0.
    const int side = ico.at(entry) == 0 ? 256 : ico.at(entry);
    EXPECT_EQ(ico.at(entry + 1), ico.at(entry));
    EXPECT_EQ(little_endian(ico, entry + 6, 2), 32u) << "bits per pixel";
    const std::uint32_t size = little_endian(ico, entry + 8, 4);
    const std::uint32_t offset = little_endian(ico, entry + 12, 4);
    // Widened before adding so that two large 32-bit values can't wrap around and pass the check.
    // The copy below relies on this range.
    ASSERT_LE(std::size_t{offset} + size, ico.size());
    images[side] = decoded(Bytes(ico.begin() + offset, ico.begin() + offset + size));
    EXPECT_EQ(images[side].width, side);
  }
  // Other sizes may be present too. The check uses contains because operator[] would insert an
  // empty picture for a missing side.
  for (const int side : {16, 32, 48, 256}) EXPECT_TRUE(images.contains(side)) << side;
  EXPECT_EQ(images[32].rgba, default_window_icon().rgba);
}

// "icns", the file's length, then elements of type, length with header, and PNG data.
TEST(BundleIcons, TheMacIconHoldsTheRetinaSizesAsPng) {
  const Bytes icns = read_file(host_folder / "icons/icon.icns");
  ASSERT_GE(icns.size(), 8u);
  EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
  EXPECT_EQ(big_endian(icns, 4), icns.size());
  // Some sizes occur under two types, such as 32 for icp5 and ic11, so the map is keyed by type.
  // The comparison at the end is exact: a missing type, an extra one or a wrong width fails.
  const std::map<std::string, int> pixels_by_type = {{"icp4", 16},  {"icp5", 32},  {"icp6", 64},   {"ic07", 128},
                                                     {"ic08", 256}, {"ic09", 512}, {"ic10", 1024}, {"ic11", 32},
                                                     {"ic12", 64},  {"ic13", 256}, {"ic14", 512}};
  std::map<std::string, int> found;
  for (std::size_t at = 8; at < icns.size();) {
    const std::string type(icns.begin() + at, icns.begin() + at + 4);
    const std::uint32_t length = big_endian(icns, at + 4);
    // The length includes the 8 bytes of type and length. A smaller value would turn the data
    // range around, and 0 would keep the loop at the same place for ever.
    ASSERT_GE(length, 8u);
    ASSERT_LE(at + length, icns.size());
    // For an element at 8 with length 108, the picture is bytes 16 to 115 and the next element
    // starts at 116.
    found[type] = decoded(Bytes(icns.begin() + at + 8, icns.begin() + at + length)).width;
    at += length;
  }
  EXPECT_EQ(found, pixels_by_type);
  // A reader of the format finds the picture too.
  EXPECT_GE(decoded(icns).width, 256);
}

}  // namespace
}  // namespace fabulanos
