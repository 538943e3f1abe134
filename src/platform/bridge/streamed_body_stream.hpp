#pragma once

#include <gio/gio.h>

#include <memory>

#include "platform/bridge/bridge_messages.hpp"
#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {

// An input stream that asks `body` for each piece as the reader wants it, so a large answer never
// exists whole in memory. It is always readable (pollable, never blocking), so the web view reads it
// on the main loop without a thread.
GObjectPtr<GInputStream> streamed_body_stream(std::shared_ptr<StreamedBody> body);

}  // namespace fabulanos
