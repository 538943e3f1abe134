/*
 * Presents a StreamedBody as a GInputStream through a type registered with GObject. The blocking
 * and the nonblocking read both end in read_next, which lets the body write straight into the
 * reader's buffer. The body is attached right after the object is created and must be there before
 * the first read; finalize gives up the stream's share of it.
 */
#include "platform/bridge/streamed_body_stream.hpp"

#include <new>
#include <utility>

namespace fabulanos {
namespace {

struct StreamedBodyStream {
  // Must stay the first member: GObject casts between the instance and its parent by address.
  GInputStream parent;
  // A pointer to a shared_ptr, since GObject allocates the instance itself and runs no C++
  // constructor or destructor on it.
  std::shared_ptr<StreamedBody>* body;
};

struct StreamedBodyStreamClass {
  GInputStreamClass parent_class;
};

void streamed_body_stream_pollable_init(GPollableInputStreamInterface* interface);

G_DEFINE_TYPE_WITH_CODE(StreamedBodyStream, streamed_body_stream, G_TYPE_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_POLLABLE_INPUT_STREAM, streamed_body_stream_pollable_init))

StreamedBody& body_of(gpointer stream) { return **reinterpret_cast<StreamedBodyStream*>(stream)->body; }

gssize read_next(gpointer stream, void* buffer, gsize count) {
  // The body's count becomes the result of the read, so 0 tells GIO that the stream has ended.
  return static_cast<gssize>(body_of(stream).write_next(static_cast<char*>(buffer), count));
}

gssize streamed_body_stream_read(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError**) {
  return read_next(stream, buffer, count);
}

void streamed_body_stream_finalize(GObject* object) {
  delete reinterpret_cast<StreamedBodyStream*>(object)->body;
  // Chained up last, so that the parent class can release what it holds itself.
  G_OBJECT_CLASS(streamed_body_stream_parent_class)->finalize(object);
}

void streamed_body_stream_class_init(StreamedBodyStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = streamed_body_stream_finalize;
  G_INPUT_STREAM_CLASS(klass)->read_fn = streamed_body_stream_read;
}

void streamed_body_stream_init(StreamedBodyStream* stream) { stream->body = nullptr; }

gboolean can_poll(GPollableInputStream*) { return TRUE; }
gboolean is_readable(GPollableInputStream*) { return TRUE; }

GSource* create_source(GPollableInputStream* stream, GCancellable* cancellable) {
  // Always readable: the source fires on the next turn of the loop.
  GSource* ready = g_idle_source_new();
  // Wraps the idle source so that the callback receives the stream, as pollable sources must. The
  // wrapper holds its own reference to the child, hence the unref below; the caller owns the
  // wrapper.
  GSource* source = g_pollable_source_new_full(stream, ready, cancellable);
  g_source_unref(ready);
  return source;
}

gssize read_nonblocking(GPollableInputStream* stream, void* buffer, gsize count, GError**) {
  return read_next(stream, buffer, count);
}

void streamed_body_stream_pollable_init(GPollableInputStreamInterface* interface) {
  interface->can_poll = can_poll;
  interface->is_readable = is_readable;
  interface->create_source = create_source;
  interface->read_nonblocking = read_nonblocking;
}

}  // namespace

GObjectPtr<GInputStream> streamed_body_stream(std::shared_ptr<StreamedBody> body) {
  auto* stream = static_cast<StreamedBodyStream*>(g_object_new(streamed_body_stream_get_type(), nullptr));
  stream->body = new std::shared_ptr<StreamedBody>(std::move(body));
  return GObjectPtr<GInputStream>::adopt(G_INPUT_STREAM(stream));
}

}  // namespace fabulanos
