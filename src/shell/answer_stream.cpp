/*
 * A GInputStream subclass that hands out a GBytes buffer in reads of at most a fixed size.
 * capped_bytes_stream creates it with a reference to the bytes and an offset of 0. Each
 * synchronous read copies the next slice and advances the offset. The asynchronous read does the
 * same copy and reports the count through a GTask. Finalize drops the reference.
 */
#include "shell/answer_stream.hpp"

#include <algorithm>
#include <cstring>

namespace shell {
namespace {

// parent must come first so GObject casts between CappedStream and GInputStream line up. at is the
// offset of the next byte to give and never exceeds the buffer's size.
struct CappedStream {
  GInputStream parent;
  GBytes* bytes;
  std::size_t at;
  std::size_t most_per_read;
};

struct CappedStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(CappedStream, capped_stream, G_TYPE_INPUT_STREAM)

CappedStream* capped(gpointer stream) { return reinterpret_cast<CappedStream*>(stream); }

gssize read_some(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError**) {
  CappedStream* self = capped(stream);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(self->bytes, &size));
  // Because at never passes size, size - at cannot wrap. Example: 10000 bytes with a cap of 4016
  // give reads of 4016, 4016 and 1968, then 0, which marks the end.
  const std::size_t taken = std::min({count, self->most_per_read, size - self->at});
  if (taken > 0) std::memcpy(buffer, data + self->at, taken);
  self->at += taken;
  return static_cast<gssize>(taken);
}

// Read at once; GTask hands the result to the callback in a later turn of the main context.
void read_some_async(GInputStream* stream, void* buffer, gsize count, int priority,
                     GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
  GObjectPtr<GTask> task(g_task_new(stream, cancellable, callback, data));
  g_task_set_priority(task.get(), priority);
  GError* error = nullptr;
  // Checking for cancellation first means a cancelled read takes no bytes.
  if (g_task_return_error_if_cancelled(task.get())) return;
  const gssize read = read_some(stream, buffer, count, cancellable, &error);
  if (read < 0) return g_task_return_error(task.get(), error);
  g_task_return_int(task.get(), read);
}

gssize read_some_finish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

void capped_stream_finalize(GObject* object) {
  g_bytes_unref(capped(object)->bytes);
  // The bytes reference taken in capped_bytes_stream is released before the parent class
  // finalizes.
  G_OBJECT_CLASS(capped_stream_parent_class)->finalize(object);
}

void capped_stream_class_init(CappedStreamClass* type) {
  G_OBJECT_CLASS(type)->finalize = capped_stream_finalize;
  auto* stream = G_INPUT_STREAM_CLASS(type);
  stream->read_fn = read_some;
  stream->read_async = read_some_async;
  stream->read_finish = read_some_finish;
}

void capped_stream_init(CappedStream*) {}

}  // namespace

GObjectPtr<GInputStream> capped_bytes_stream(GBytes* bytes, std::size_t most_per_read) {
  auto* stream = capped(g_object_new(capped_stream_get_type(), nullptr));
  stream->bytes = g_bytes_ref(bytes);
  stream->at = 0;
  // A cap of at least 1 keeps a read made while bytes remain from returning 0, which readers take
  // as the end of the stream.
  stream->most_per_read = std::max<std::size_t>(most_per_read, 1);
  return GObjectPtr<GInputStream>(G_INPUT_STREAM(stream));
}

}  // namespace shell
