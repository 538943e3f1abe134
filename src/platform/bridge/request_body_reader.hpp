#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/webview/glib_ptr.hpp"

typedef struct _GInputStream GInputStream;

namespace fabulanos {

// Reads a request body whole, straight into one buffer, without blocking the UI thread: file
// writes bring megabytes, and each extra copy of them costs page faults. WebKit hands the body
// over as an in-memory pollable stream; any other stream is refused.
//
// Threads: UI thread; `done` runs there exactly once, with the body or the failure's text.
class RequestBodyReader {
 public:
  using Done = std::function<void(std::string body, std::optional<std::string> failure)>;

  // `expected_size` (the Content-Length, 0 when unknown) sizes the buffer up front.
  static void start(GObjectPtr<GInputStream> stream, std::size_t expected_size, Done done);

 private:
  RequestBodyReader(GObjectPtr<GInputStream> stream, Done done) : stream_(std::move(stream)), done_(std::move(done)) {}

  static int on_readable(void* stream, void* self);
  // True once the body is complete or has failed, and `done` has run.
  bool read_available();

  GObjectPtr<GInputStream> stream_;
  Done done_;
  std::string body_;
  std::size_t filled_ = 0;  // of body_, whose size runs ahead of what has been read
};

}  // namespace fabulanos
