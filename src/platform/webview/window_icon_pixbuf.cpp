/*
 * Describes the icon as 8-bit RGBA with tightly packed rows, so a 32-pixel-wide icon has 128 bytes
 * per row.
 */
#include "platform/webview/window_icon_pixbuf.hpp"

namespace fabulanos {

GObjectPtr<GdkPixbuf> window_icon_pixbuf(const WindowIcon& icon) {
  const GBytesPtr pixels(g_bytes_new(icon.rgba.data(), icon.rgba.size()));
  return GObjectPtr<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_bytes(pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
}

}  // namespace fabulanos
