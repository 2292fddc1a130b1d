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
  // Read through a buffer of its own, so that the text grows only by what came: a piece read
  // straight into a text made room for 1 MiB held it at twice that until its call came.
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

// What starts a JSON text on the wire; also the subtype of an answer of JSON text.
constexpr char json_text_mark = 'j';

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

}  // namespace

GBytesPtr bytes_of(std::string text) { return owned_bytes(std::move(text)); }

GBytesPtr bytes_of(std::vector<std::uint8_t> bytes) { return owned_bytes(std::move(bytes)); }

nlohmann::json json_text_answer(std::string_view text) {
  return json_text_answer(text.size(), [text](char* out) {
    std::copy(text.begin(), text.end(), out);
    return text.size();
  });
}

nlohmann::json json_text_answer(std::size_t most, const std::function<std::size_t(char*)>& write) {
  nlohmann::json::binary_t::container_type wire(most + 1);
  wire[0] = json_text_mark;
  wire.resize(1 + write(reinterpret_cast<char*>(wire.data()) + 1));
  return nlohmann::json::binary(std::move(wire), json_text_mark);
}

std::optional<std::string_view> json_text_of(const nlohmann::json& value) {
  if (!value.is_binary()) return std::nullopt;
  const auto& wire = value.get_binary();
  if (!wire.has_subtype() || wire.subtype() != json_text_mark) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(wire.data()) + 1, wire.size() - 1);
}

std::expected<std::string, std::string> encode_answer(const Reply& answer) {
  if (!answer) return std::unexpected(answer.error());
  const nlohmann::json& value = *answer;
  if (value.is_string()) return "t" + value.get_ref<const std::string&>();
  if (const auto text = json_text_of(value)) return "j" + std::string(*text);
  if (value.is_binary()) {
    const auto& bytes = value.get_binary();
    GCharPtr text(g_base64_encode(bytes.data(), bytes.size()));
    return "t" + std::string(text.get());
  }
  if (nests_deeper_than(value, max_answer_depth))
    return std::unexpected("the answer nests more than " + std::to_string(max_answer_depth) +
                           " levels of arrays and objects");
  return "j" + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::expected<GBytesPtr, std::string> encode_answer_bytes(Reply answer) {
  if (answer && json_text_of(*answer)) return bytes_of(std::move(answer->get_binary()));
  auto text = encode_answer(answer);
  if (!text) return std::unexpected(text.error());
  return bytes_of(std::move(*text));
}

std::expected<GBytesPtr, std::string> encode_bytes_answer(Reply answer) {
  if (!answer) return std::unexpected(answer.error());
  if (!answer->is_binary() || json_text_of(*answer))
    return std::unexpected("the command's answer is not bytes");
  return bytes_of(std::move(answer->get_binary()));
}

}  // namespace shell
