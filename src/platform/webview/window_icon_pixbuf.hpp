#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "config/window_icon.hpp"
#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {

// A pixbuf holding a copy of the icon's pixels.
GObjectPtr<GdkPixbuf> window_icon_pixbuf(const WindowIcon& icon);

}  // namespace fabulanos
