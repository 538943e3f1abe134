#pragma once

#include <gio/gio.h>

#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {

// How long a long answer is read at a stretch, in microseconds: a fair part of a megabyte, while a frame that
// falls due meanwhile is held for no more than half a frame.
inline constexpr gint64 answer_reading_turn = 8'000;

// The web view reads an answer 8 KiB per turn of the main loop, at a priority above the window's redraw, for as
// long as the stream is readable: an answer of megabytes would hold every frame of the window until it ends.
// This stream gives `source`'s bytes unchanged, but after each `reading_turn` of reading it is not readable
// until the main loop has run what waits at the redraw's priority, so that a frame that fell due is drawn; when
// none did, reading goes on at once. A source that cannot be polled is given back as it is.
GObjectPtr<GInputStream> paced_answer_stream(GObjectPtr<GInputStream> source, gint64 reading_turn);

}  // namespace fabulanos
