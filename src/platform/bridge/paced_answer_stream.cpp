#include "platform/bridge/paced_answer_stream.hpp"

#include <gdk/gdk.h>

namespace fabulanos {
namespace {

// Runs once the main loop has nothing left to do at the window's redraw priority or above.
constexpr int after_redraw_priority = GDK_PRIORITY_REDRAW + 1;

struct PacedAnswerStream {
  GInputStream parent;
  GInputStream* source;
  AnswerPace pace;
  gsize bytes_read;
  gint64 reading_since;  // 0 while waiting or before the first read
  GSource* waiting;      // between two stretches of reading: the source that ends the wait
};

struct PacedAnswerStreamClass {
  GInputStreamClass parent_class;
};

void paced_answer_stream_pollable_init(GPollableInputStreamInterface* interface);

G_DEFINE_TYPE_WITH_CODE(PacedAnswerStream, paced_answer_stream, G_TYPE_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_POLLABLE_INPUT_STREAM, paced_answer_stream_pollable_init))

PacedAnswerStream* paced(gpointer stream) { return reinterpret_cast<PacedAnswerStream*>(stream); }

gssize paced_answer_stream_read(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable, GError** error) {
  return g_input_stream_read(paced(stream)->source, buffer, count, cancellable, error);
}

gboolean paced_answer_stream_close(GInputStream* stream, GCancellable* cancellable, GError** error) {
  return g_input_stream_close(paced(stream)->source, cancellable, error);
}

void stop_waiting(PacedAnswerStream* stream) {
  if (stream->waiting == nullptr) return;
  g_source_destroy(stream->waiting);
  g_source_unref(stream->waiting);
  stream->waiting = nullptr;
}

// GInputStream's own dispose closes the stream first, which closes the source.
void paced_answer_stream_dispose(GObject* object) {
  G_OBJECT_CLASS(paced_answer_stream_parent_class)->dispose(object);
  stop_waiting(paced(object));
  g_clear_object(&paced(object)->source);
}

void paced_answer_stream_class_init(PacedAnswerStreamClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = paced_answer_stream_dispose;
  G_INPUT_STREAM_CLASS(klass)->read_fn = paced_answer_stream_read;
  G_INPUT_STREAM_CLASS(klass)->close_fn = paced_answer_stream_close;
}

void paced_answer_stream_init(PacedAnswerStream* stream) {
  stream->source = nullptr;
  stream->bytes_read = 0;
  stream->reading_since = 0;
  stream->waiting = nullptr;
}

// Until the window's redraw has had its turn; past the unpaced bytes, also until the pause is over.
void wait_before_the_next_stretch(PacedAnswerStream* stream) {
  stream->waiting = stream->bytes_read < stream->pace.unpaced_bytes
                        ? g_idle_source_new()
                        : g_timeout_source_new(static_cast<guint>((stream->pace.pausing + 999) / 1000));
  g_source_set_priority(stream->waiting, after_redraw_priority);
  g_source_set_callback(
      stream->waiting,
      [](gpointer data) -> gboolean {
        stop_waiting(paced(data));
        return G_SOURCE_REMOVE;
      },
      stream, nullptr);
  g_source_attach(stream->waiting, g_main_context_get_thread_default());
}

// Ready once the stream waits no more. It holds the stream, as the wait is the stream's own.
struct WaitEnded {
  GSource base;
  PacedAnswerStream* stream;
};

gboolean wait_ended(GSource* source) { return reinterpret_cast<WaitEnded*>(source)->stream->waiting == nullptr; }

GSourceFuncs wait_ended_funcs = {
    [](GSource* source, gint* timeout) -> gboolean {
      *timeout = -1;
      return wait_ended(source);
    },
    wait_ended,
    [](GSource*, GSourceFunc callback, gpointer data) -> gboolean { return callback == nullptr || callback(data); },
    [](GSource* source) { g_object_unref(reinterpret_cast<WaitEnded*>(source)->stream); },
    nullptr,
    nullptr,
};

gboolean can_poll(GPollableInputStream*) { return TRUE; }

gboolean is_readable(GPollableInputStream* stream) {
  return paced(stream)->waiting == nullptr &&
         g_pollable_input_stream_is_readable(G_POLLABLE_INPUT_STREAM(paced(stream)->source));
}

GSource* create_source(GPollableInputStream* stream, GCancellable* cancellable) {
  GSource* ready = nullptr;
  if (paced(stream)->waiting != nullptr) {
    ready = g_source_new(&wait_ended_funcs, sizeof(WaitEnded));
    reinterpret_cast<WaitEnded*>(ready)->stream = paced(g_object_ref(stream));
  } else {
    ready = g_pollable_input_stream_create_source(G_POLLABLE_INPUT_STREAM(paced(stream)->source), nullptr);
  }
  GSource* source = g_pollable_source_new_full(stream, ready, cancellable);
  g_source_unref(ready);
  return source;
}

gssize read_nonblocking(GPollableInputStream* stream, void* buffer, gsize count, GError** error) {
  PacedAnswerStream* self = paced(stream);
  if (self->waiting != nullptr) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK, "waiting for the next stretch");
    return -1;
  }
  const gint64 now = g_get_monotonic_time();
  if (self->reading_since == 0) self->reading_since = now;
  if (now - self->reading_since >= self->pace.reading) {
    self->reading_since = 0;
    wait_before_the_next_stretch(self);
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK, "waiting for the next stretch");
    return -1;
  }
  const gssize count_read = g_pollable_input_stream_read_nonblocking(G_POLLABLE_INPUT_STREAM(self->source), buffer, count, nullptr, error);
  if (count_read > 0) self->bytes_read += static_cast<gsize>(count_read);
  return count_read;
}

void paced_answer_stream_pollable_init(GPollableInputStreamInterface* interface) {
  interface->can_poll = can_poll;
  interface->is_readable = is_readable;
  interface->create_source = create_source;
  interface->read_nonblocking = read_nonblocking;
}

}  // namespace

GObjectPtr<GInputStream> paced_answer_stream(GObjectPtr<GInputStream> source, AnswerPace pace) {
  if (!G_IS_POLLABLE_INPUT_STREAM(source.get()) || !g_pollable_input_stream_can_poll(G_POLLABLE_INPUT_STREAM(source.get()))) {
    return source;
  }
  auto* stream = static_cast<PacedAnswerStream*>(g_object_new(paced_answer_stream_get_type(), nullptr));
  stream->source = G_INPUT_STREAM(g_object_ref(source.get()));
  stream->pace = pace;
  return GObjectPtr<GInputStream>::adopt(G_INPUT_STREAM(stream));
}

}  // namespace fabulanos
