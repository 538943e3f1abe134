#pragma once

#include <gio/gio.h>

#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {

// How a long answer shares the main loop: it is read for `reading` microseconds at a stretch, and between two
// stretches the window's redraw has its turn. Past its first `unpaced_bytes`, each stretch is also followed by
// `pausing` microseconds without reading: the web process takes every piece in on its page's thread, and an answer
// of tens of megabytes at full speed would hold the page's frames there.
struct AnswerPace {
  gint64 reading;
  gsize unpaced_bytes;
  gint64 pausing;
};

// A stretch holds a frame that falls due for half a frame at most. A document's deflated text crosses whole at full
// speed; an export's book at about half of it.
inline constexpr AnswerPace answer_pace{8'000, 2 << 20, 8'000};

// The web view reads an answer 8 KiB per turn of the main loop, at a priority above the window's redraw, for as
// long as the stream is readable: an answer of megabytes would hold every frame of the window until it ends.
// This stream gives `source`'s bytes unchanged, read at `pace`: between its stretches it is not readable until
// the main loop has run what waits at the redraw's priority (and, once paced, until the pause is over). A source
// that cannot be polled is given back as it is.
GObjectPtr<GInputStream> paced_answer_stream(GObjectPtr<GInputStream> source, AnswerPace pace);

}  // namespace fabulanos
