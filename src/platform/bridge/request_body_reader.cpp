/*
 * Gathers a request body without blocking the main loop: it reads what is there at once and, if
 * the stream runs dry, continues from a source on the default main context. The reader owns itself
 * and is deleted when reading ends.
 */
#include "platform/bridge/request_body_reader.hpp"

#include <gio/gio.h>

#include <algorithm>

#include "platform/services/guarded_callback.hpp"

namespace fabulanos {

void RequestBodyReader::start(GObjectPtr<GInputStream> stream, std::size_t expected_size, Done done) {
  if (!G_IS_POLLABLE_INPUT_STREAM(stream.get()) ||
      !g_pollable_input_stream_can_poll(G_POLLABLE_INPUT_STREAM(stream.get()))) {
    done({}, std::string("cannot read the request body"));
    return;
  }
  auto* reader = new RequestBodyReader(std::move(stream), std::move(done));
  // The extra byte leaves room for the read that finds the end: a body of 1,000 bytes fills 1,000
  // of 1,001, and the last read returns 0 without growing the buffer.
  reader->body_.reserve(expected_size + 1);
  if (reader->read_available()) {
    delete reader;
    return;
  }
  GSource* source = g_pollable_input_stream_create_source(G_POLLABLE_INPUT_STREAM(reader->stream_.get()), nullptr);
  g_source_set_callback(source, G_SOURCE_FUNC(on_readable), reader, nullptr);
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

int RequestBodyReader::on_readable(void*, void* self) {
  auto* reader = static_cast<RequestBodyReader*>(self);
  // Starts as true so that an exception during the read ends the reader instead of leaving it
  // attached.
  bool finished = true;
  guarded_callback([&] { finished = reader->read_available(); });
  if (!finished) return G_SOURCE_CONTINUE;
  delete reader;
  return G_SOURCE_REMOVE;
}

bool RequestBodyReader::read_available() {
  constexpr std::size_t chunk = 1 << 20;
  for (;;) {
    // The buffer is sized (and so zeroed) only as it grows: sizing it to its capacity before every read would
    // zero the unread rest of a body of megabytes once per read.
    if (filled_ == body_.size()) body_.resize(body_.capacity() > filled_ ? body_.capacity() : filled_ + chunk);
    GErrorPtr error;
    // The space offered is never zero, because a read of zero bytes would return 0 and pass for
    // the end of the body.
    const gssize count =
        g_pollable_input_stream_read_nonblocking(G_POLLABLE_INPUT_STREAM(stream_.get()), body_.data() + filled_,
                                                 body_.size() - filled_, nullptr, GErrorOut(error));
    filled_ += static_cast<std::size_t>(std::max<gssize>(count, 0));
    if (count > 0) continue;
    if (count == 0) {
      body_.resize(filled_);
      done_(std::move(body_), std::nullopt);
      return true;
    }
    // `body_` and `filled_` stay as they are, and the next call continues after the last byte
    // read.
    if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) return false;
    done_({}, std::string("cannot read the request body: ") + error->message);
    return true;
  }
}

}  // namespace fabulanos
