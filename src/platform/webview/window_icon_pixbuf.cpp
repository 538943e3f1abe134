#include "platform/webview/window_icon_pixbuf.hpp"

namespace fabulanos {

GObjectPtr<GdkPixbuf> window_icon_pixbuf(const WindowIcon& icon) {
  GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
  g_bytes_unref(pixels);
  return pixbuf;
}

}  // namespace fabulanos
