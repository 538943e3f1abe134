#pragma once

#include <gio/gio.h>

#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {

// How a long answer shares the main loop: read for `reading` microseconds, then pause for `pausing`.
struct AnswerPace {
  gint64 reading;
  gint64 pausing;
};

// Long enough for a fair part of a megabyte, short enough that the window draws about every other frame.
inline constexpr AnswerPace answer_pace{8'000, 8'000};

// The web view reads an answer 8 KiB per turn of the main loop, at a priority above the window's redraw, for as
// long as the stream is readable: an answer of megabytes would hold every frame of the window and flood the web
// process until it ends. This stream gives `source`'s bytes unchanged, but after each `pace.reading` of reading
// it is not readable for `pace.pausing`, so that the window draws in between. A source that cannot be polled is
// given back as it is.
GObjectPtr<GInputStream> paced_answer_stream(GObjectPtr<GInputStream> source, AnswerPace pace);

}  // namespace fabulanos
