/*
 * Encodes pictures as PNG and packs finished PNGs into Windows and macOS icon containers.
 * png_file() makes the images; ico_file() and icns_file() only wrap the bytes they are given,
 * without looking inside them. Lengths go through checked_size() before they are written, as their
 * fields have at most 32 bits. The Windows format stores numbers low byte first, the macOS one
 * high byte first.
 */
#include "tools/icons/icon_files.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <stdexcept>
#include <string>

namespace fabulanos {
namespace {

// Writes the low `bytes` bytes and drops the rest: 32 in two bytes gives 0x20, 0x00.
void append_little_endian(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void append_big_endian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t checked_size(std::size_t size) {
  if (size > UINT32_MAX) throw std::length_error("an icon file above 4 GiB");
  return static_cast<std::uint32_t>(size);
}

}  // namespace

// The pixbuf borrows the pixels without copying or freeing them, so `picture` must outlive it.
// Rows are packed without padding at four bytes per pixel, so a 16-pixel row takes 64 bytes.
Bytes png_file(const WindowIcon& picture) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(picture.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, picture.width,
                                               picture.height, picture.width * 4, nullptr, nullptr);
  gchar* buffer = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  const gboolean saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &length, "png", &error, nullptr);
  g_object_unref(pixbuf);
  if (!saved) {
    const std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("cannot encode a PNG: " + message);
  }
  Bytes png(buffer, buffer + length);
  g_free(buffer);
  return png;
}

// Header, then one 16-byte directory entry per image, then the images; a width or height of 0
// stands for 256.
Bytes ico_file(const std::vector<std::pair<int, Bytes>>& png_by_size) {
  constexpr std::size_t header_size = 6;
  constexpr std::size_t entry_size = 16;
  Bytes out;
  append_little_endian(out, 0, 2);  // reserved
  append_little_endian(out, 1, 2);  // an icon, not a cursor
  append_little_endian(out, checked_size(png_by_size.size()), 2);
  // The first image begins after the header and the whole directory: with seven images, at 6 + 16
  // * 7 = 118.
  std::size_t offset = header_size + entry_size * png_by_size.size();
  for (const auto& [size, png] : png_by_size) {
    if (size < 1 || size > 256) throw std::invalid_argument("an .ico image is 1 to 256 pixels wide");
    const auto side = static_cast<std::uint8_t>(size == 256 ? 0 : size);
    out.push_back(side);
    out.push_back(side);
    out.push_back(0);                  // no palette
    out.push_back(0);                  // reserved
    append_little_endian(out, 1, 2);   // colour planes
    append_little_endian(out, 32, 2);  // bits per pixel
    append_little_endian(out, checked_size(png.size()), 4);
    append_little_endian(out, checked_size(offset), 4);
    offset += png.size();
  }
  // Must keep the order of the loop above, which worked out the offsets.
  for (const auto& [size, png] : png_by_size) out.insert(out.end(), png.begin(), png.end());
  return out;
}

// "icns" and the file's length, then each element: its type, its length with these 8 bytes, its data.
Bytes icns_file(const std::vector<IcnsElement>& elements) {
  Bytes body;
  for (const IcnsElement& element : elements) {
    body.insert(body.end(), element.type, element.type + 4);
    append_big_endian(body, checked_size(element.png.size() + 8));
    body.insert(body.end(), element.png.begin(), element.png.end());
  }
  // The body is built first because its length goes in front: a single 100-byte PNG gives an
  // element length of 108 and a file length of 116.
  Bytes out{'i', 'c', 'n', 's'};
  append_big_endian(out, checked_size(body.size() + 8));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace fabulanos
