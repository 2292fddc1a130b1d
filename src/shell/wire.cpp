#include "shell/wire.hpp"

#include <glib.h>
#include <malloc.h>

#include <algorithm>
#include <memory>

#include "shell/gobject.hpp"
#include "shell/json_depth.hpp"

namespace shell {

CommandArgs decode_args(WireArgs wire) {
  if (wire.raw) return RawBody{std::move(wire.body)};
  try {
    return nlohmann::json::parse(wire.body);
  } catch (const nlohmann::json::parse_error& error) {
    // The reader's own words, without its exception's name.
    std::string description = error.what();
    if (const auto at = description.find("] "); at != std::string::npos)
      description.erase(0, at + 2);
    return InvalidJson{description};
  }
}

std::expected<std::string, std::string> read_all(const std::vector<GInputStream*>& streams,
                                                 std::size_t max_bytes) {
  std::string text;
  // Read through a buffer of its own, so that the text grows only by what came and holds little
  // more room than its bytes until its call comes.
  constexpr gsize buffer_size = 64 << 10;
  const auto buffer = std::make_unique_for_overwrite<char[]>(buffer_size);
  for (GInputStream* stream : streams) {
    while (stream) {
      if (text.size() > max_bytes)
        return std::unexpected("the call's body is larger than " + std::to_string(max_bytes) +
                               " bytes");
      GError* error = nullptr;
      const gssize read = g_input_stream_read(stream, buffer.get(), buffer_size, nullptr, &error);
      if (read < 0) {
        const GErrorPtr owned(error);
        return std::unexpected(std::string("the call's body could not be read: ") + error->message);
      }
      if (read == 0) break;
      text.append(buffer.get(), static_cast<std::size_t>(read));
    }
  }
  if (text.size() > max_bytes)
    return std::unexpected("the call's body is larger than " + std::to_string(max_bytes) +
                           " bytes");
  return text;
}

namespace {

// Buffers from this size are freed on a thread of their own.
constexpr std::size_t freed_apart_from = 1u << 20;
// The allocator keeps what is freed for its next allocations: after a buffer from this size (a
// state's answer, not a stretch of a file's bytes) it is made to hand its free memory back.
constexpr std::size_t trimmed_from = 8u << 20;

template <typename Owned>
void release(gpointer data) {
  auto* owned = static_cast<Owned*>(data);
  if (owned->size() < freed_apart_from) {
    delete owned;
    return;
  }
  static GThreadPool* const releaser = g_thread_pool_new(
      [](gpointer held, gpointer) {
        auto* owned = static_cast<Owned*>(held);
        const bool trim = owned->size() >= trimmed_from;
        delete owned;
        if (trim) malloc_trim(0);
      },
      nullptr, 1, FALSE, nullptr);
  g_thread_pool_push(releaser, owned, nullptr);
}

template <typename Owned>
GBytesPtr owned_bytes(Owned container) {
  auto* owned = new Owned(std::move(container));
  return GBytesPtr(g_bytes_new_with_free_func(owned->data(), owned->size(), release<Owned>, owned));
}

std::expected<WireAnswer, std::string> encode_value(nlohmann::json value) {
  if (value.is_string())
    return WireAnswer{owned_bytes(std::move(value.get_ref<std::string&>())), text_content_type};
  if (nests_deeper_than(value, max_answer_depth))
    return std::unexpected("the answer nests more than " + std::to_string(max_answer_depth) +
                           " levels of arrays and objects");
  return WireAnswer{
      owned_bytes(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)),
      json_content_type};
}

WireAnswer encode_base64(const Bytes& bytes) {
  GCharPtr text(g_base64_encode(bytes.data.data(), bytes.data.size()));
  return {owned_bytes(std::string(text.get())), text_content_type};
}

}  // namespace

GBytesPtr bytes_of(std::string text) { return owned_bytes(std::move(text)); }

GBytesPtr bytes_of(std::vector<std::uint8_t> bytes) { return owned_bytes(std::move(bytes)); }

std::expected<WireAnswer, std::string> encode_answer(Reply answer, bool as_bytes) {
  if (!answer) return std::unexpected(std::move(answer.error()));
  if (auto* bytes = std::get_if<Bytes>(&*answer)) {
    if (as_bytes) return WireAnswer{bytes_of(std::move(bytes->data)), bytes_content_type};
    return encode_base64(*bytes);
  }
  if (as_bytes) return std::unexpected("the command's answer is not bytes");
  if (auto* text = std::get_if<JsonText>(&*answer))
    return WireAnswer{bytes_of(std::move(text->text)), json_content_type};
  return encode_value(std::move(std::get<nlohmann::json>(*answer)));
}

}  // namespace shell
