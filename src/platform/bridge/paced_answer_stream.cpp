/*
 * Wraps a pollable stream so that it alternates between giving bytes and reporting that it has
 * none yet. A reader calls `read_nonblocking` until it would block, waits on the source from
 * `create_source`, then reads again. Both timestamps are monotonic microseconds and are moved on
 * only by `read_nonblocking`; `is_readable` and `create_source` just consult `paused_until`.
 */
#include "platform/bridge/paced_answer_stream.hpp"

namespace fabulanos {
namespace {

struct PacedAnswerStream {
  GInputStream parent;
  GInputStream* source;
  AnswerPace pace;
  gint64 reading_since;  // 0 while paused or before the first read
  gint64 paused_until;
};

struct PacedAnswerStreamClass {
  GInputStreamClass parent_class;
};

void paced_answer_stream_pollable_init(GPollableInputStreamInterface* interface);

G_DEFINE_TYPE_WITH_CODE(PacedAnswerStream, paced_answer_stream, G_TYPE_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_POLLABLE_INPUT_STREAM, paced_answer_stream_pollable_init))

PacedAnswerStream* paced(gpointer stream) { return reinterpret_cast<PacedAnswerStream*>(stream); }

// The blocking read goes straight to the source without a pause; pacing applies to nonblocking
// reads only.
gssize paced_answer_stream_read(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                                GError** error) {
  return g_input_stream_read(paced(stream)->source, buffer, count, cancellable, error);
}

gboolean paced_answer_stream_close(GInputStream* stream, GCancellable* cancellable, GError** error) {
  return g_input_stream_close(paced(stream)->source, cancellable, error);
}

// GInputStream's own dispose closes the stream first, which closes the source.
void paced_answer_stream_dispose(GObject* object) {
  G_OBJECT_CLASS(paced_answer_stream_parent_class)->dispose(object);
  // The source must still be there while the parent's dispose closes the stream, so it is released
  // last. Clearing the pointer keeps a repeated dispose from releasing it twice.
  g_clear_object(&paced(object)->source);
}

void paced_answer_stream_class_init(PacedAnswerStreamClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = paced_answer_stream_dispose;
  G_INPUT_STREAM_CLASS(klass)->read_fn = paced_answer_stream_read;
  G_INPUT_STREAM_CLASS(klass)->close_fn = paced_answer_stream_close;
}

void paced_answer_stream_init(PacedAnswerStream* stream) {
  stream->source = nullptr;
  stream->reading_since = 0;
  stream->paused_until = 0;
}

gboolean can_poll(GPollableInputStream*) { return TRUE; }

gboolean is_readable(GPollableInputStream* stream) {
  return g_get_monotonic_time() >= paced(stream)->paused_until &&
         g_pollable_input_stream_is_readable(G_POLLABLE_INPUT_STREAM(paced(stream)->source));
}

GSource* create_source(GPollableInputStream* stream, GCancellable* cancellable) {
  const gint64 wait = paced(stream)->paused_until - g_get_monotonic_time();
  // The timeout takes milliseconds, so the wait is rounded up: 7,200 microseconds become 8 ms.
  // Rounded down, it would fire within the pause and the reader would be turned away again.
  GSource* ready = wait > 0
                       ? g_timeout_source_new(static_cast<guint>((wait + 999) / 1000))
                       : g_pollable_input_stream_create_source(G_POLLABLE_INPUT_STREAM(paced(stream)->source), nullptr);
  // The new source keeps its own reference to `ready` and watches the cancellable itself, which is
  // why the inner source is created without one.
  GSource* source = g_pollable_source_new_full(stream, ready, cancellable);
  g_source_unref(ready);
  return source;
}

gssize read_nonblocking(GPollableInputStream* stream, void* buffer, gsize count, GError** error) {
  PacedAnswerStream* self = paced(stream);
  const gint64 now = g_get_monotonic_time();
  if (now < self->paused_until) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK, "paused for the window to draw");
    return -1;
  }
  if (self->reading_since == 0) self->reading_since = now;
  // With 8,000 for both, a period begun at 0 lets a read at 5,000 through. One at 8,100 gives no
  // bytes and pauses until 16,100; the first read after that begins a new period.
  if (now - self->reading_since >= self->pace.reading) {
    self->reading_since = 0;
    self->paused_until = now + self->pace.pausing;
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK, "paused for the window to draw");
    return -1;
  }
  return g_pollable_input_stream_read_nonblocking(G_POLLABLE_INPUT_STREAM(self->source), buffer, count, nullptr, error);
}

void paced_answer_stream_pollable_init(GPollableInputStreamInterface* interface) {
  interface->can_poll = can_poll;
  interface->is_readable = is_readable;
  interface->create_source = create_source;
  interface->read_nonblocking = read_nonblocking;
}

}  // namespace

GObjectPtr<GInputStream> paced_answer_stream(GObjectPtr<GInputStream> source, AnswerPace pace) {
  if (!G_IS_POLLABLE_INPUT_STREAM(source.get()) ||
      !g_pollable_input_stream_can_poll(G_POLLABLE_INPUT_STREAM(source.get()))) {
    return source;
  }
  auto* stream = static_cast<PacedAnswerStream*>(g_object_new(paced_answer_stream_get_type(), nullptr));
  // The wrapper takes its own reference, as the `source` parameter drops its one on return. Source
  // and pace must both be set before the stream is handed out, since init sets neither to a usable
  // value.
  stream->source = G_INPUT_STREAM(g_object_ref(source.get()));
  stream->pace = pace;
  return GObjectPtr<GInputStream>::adopt(G_INPUT_STREAM(stream));
}

}  // namespace fabulanos
