#include "shell/capped_bytes_stream.hpp"

#include <algorithm>
#include <cstring>

namespace shell {
namespace {

// The outcome of one asynchronous read, as GIO hands it to the reader's callback.
struct ReadResult {
  GObject parent;
  GObject* stream;
  gpointer user_data;
  gssize read;
  GError* error;
};

struct ReadResultClass {
  GObjectClass parent_class;
};

void read_result_interface_init(GAsyncResultIface* iface);

G_DEFINE_TYPE_WITH_CODE(ReadResult, read_result, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(G_TYPE_ASYNC_RESULT, read_result_interface_init))

ReadResult* result_of(gpointer result) { return reinterpret_cast<ReadResult*>(result); }

gpointer result_user_data(GAsyncResult* result) { return result_of(result)->user_data; }

GObject* result_source(GAsyncResult* result) {
  return G_OBJECT(g_object_ref(result_of(result)->stream));
}

void read_result_interface_init(GAsyncResultIface* iface) {
  iface->get_user_data = result_user_data;
  iface->get_source_object = result_source;
}

void read_result_finalize(GObject* object) {
  ReadResult* self = result_of(object);
  g_object_unref(self->stream);
  if (self->error) g_error_free(self->error);
  G_OBJECT_CLASS(read_result_parent_class)->finalize(object);
}

void read_result_class_init(ReadResultClass* type) {
  G_OBJECT_CLASS(type)->finalize = read_result_finalize;
}

void read_result_init(ReadResult*) {}

// An asynchronous read asked for and not yet answered.
struct WaitingRead {
  void* buffer;
  gsize count;
  GCancellable* cancellable;
  GAsyncReadyCallback callback;
  gpointer user_data;
};

struct CappedBytesStream {
  GInputStream parent;
  GBytes* bytes;
  std::size_t at;
  std::size_t most_per_read;
  int priority_shift;
  // Ready while a read waits; made on the first asynchronous read, in that caller's context.
  GSource* answers;
  bool waiting;
  WaitingRead read;
};

struct CappedBytesStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(CappedBytesStream, capped_bytes_stream, G_TYPE_INPUT_STREAM)

CappedBytesStream* capped(gpointer stream) { return reinterpret_cast<CappedBytesStream*>(stream); }

gssize read_some(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError**) {
  CappedBytesStream* self = capped(stream);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(self->bytes, &size));
  const std::size_t taken = std::min({count, self->most_per_read, size - self->at});
  if (taken > 0) std::memcpy(buffer, data + self->at, taken);
  self->at += taken;
  return static_cast<gssize>(taken);
}

// Answers the waiting read; its callback may ask for the next one.
void answer_waiting(CappedBytesStream* self) {
  const WaitingRead read = self->read;
  self->waiting = false;
  auto* result = result_of(g_object_new(read_result_get_type(), nullptr));
  result->stream = G_OBJECT(g_object_ref(self));
  result->user_data = read.user_data;
  if (!g_cancellable_set_error_if_cancelled(read.cancellable, &result->error))
    result->read = read_some(G_INPUT_STREAM(self), read.buffer, read.count, nullptr, nullptr);
  if (read.cancellable) g_object_unref(read.cancellable);
  read.callback(G_OBJECT(self), G_ASYNC_RESULT(result), read.user_data);
  g_object_unref(result);
}

gboolean dispatch_answers(GSource*, GSourceFunc callback, gpointer data) { return callback(data); }

GSourceFuncs answers_funcs = {nullptr, nullptr, dispatch_answers, nullptr, nullptr, nullptr};

// One turn of the loop answers the waiting read and those asked for in its callback, up to
// answer_reads_per_turn; the stream is held, as a callback may let go of it.
gboolean answer_reads(gpointer stream) {
  CappedBytesStream* self = capped(g_object_ref(stream));
  for (std::size_t turn = 0; turn < answer_reads_per_turn && self->waiting; ++turn)
    answer_waiting(self);
  if (!self->waiting) g_source_set_ready_time(self->answers, -1);
  g_object_unref(self);
  return G_SOURCE_CONTINUE;
}

// Never answers inside the call: the answer comes from the main context of the stream's first
// asynchronous read, in the turn that answered the read before it or a later one.
void read_some_async(GInputStream* stream, void* buffer, gsize count, int priority,
                     GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
  CappedBytesStream* self = capped(stream);
  if (!self->answers) {
    self->answers = g_source_new(&answers_funcs, sizeof(GSource));
    g_source_set_callback(self->answers, answer_reads, self, nullptr);
    g_source_attach(self->answers, g_main_context_get_thread_default());
  }
  if (g_source_get_priority(self->answers) != priority + self->priority_shift)
    g_source_set_priority(self->answers, priority + self->priority_shift);
  self->read = {buffer, count, cancellable ? G_CANCELLABLE(g_object_ref(cancellable)) : nullptr,
                callback, data};
  self->waiting = true;
  g_source_set_ready_time(self->answers, 0);
}

gssize read_some_finish(GInputStream*, GAsyncResult* result, GError** error) {
  ReadResult* self = result_of(result);
  if (!self->error) return self->read;
  g_propagate_error(error, g_error_copy(self->error));
  return -1;
}

void capped_bytes_stream_finalize(GObject* object) {
  CappedBytesStream* self = capped(object);
  if (self->answers) {
    g_source_destroy(self->answers);
    g_source_unref(self->answers);
  }
  g_bytes_unref(self->bytes);
  G_OBJECT_CLASS(capped_bytes_stream_parent_class)->finalize(object);
}

void capped_bytes_stream_class_init(CappedBytesStreamClass* type) {
  G_OBJECT_CLASS(type)->finalize = capped_bytes_stream_finalize;
  auto* stream = G_INPUT_STREAM_CLASS(type);
  stream->read_fn = read_some;
  stream->read_async = read_some_async;
  stream->read_finish = read_some_finish;
}

void capped_bytes_stream_init(CappedBytesStream*) {}

}  // namespace

GObjectPtr<GInputStream> capped_bytes_stream(GBytes* bytes, std::size_t most_per_read,
                                             int priority_shift) {
  auto* stream = capped(g_object_new(capped_bytes_stream_get_type(), nullptr));
  stream->bytes = g_bytes_ref(bytes);
  stream->at = 0;
  stream->most_per_read = std::max<std::size_t>(most_per_read, 1);
  stream->priority_shift = priority_shift;
  return GObjectPtr<GInputStream>(G_INPUT_STREAM(stream));
}

}  // namespace shell
