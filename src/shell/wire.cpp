#include "shell/wire.hpp"

#include <glib.h>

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
  constexpr gsize piece = 1 << 20;
  for (GInputStream* stream : streams) {
    while (stream) {
      if (text.size() > max_bytes)
        return std::unexpected("the call's body is larger than " + std::to_string(max_bytes) +
                               " bytes");
      const std::size_t at = text.size();
      text.resize(at + piece);
      GError* error = nullptr;
      const gssize read = g_input_stream_read(stream, text.data() + at, piece, nullptr, &error);
      if (read < 0) {
        const GErrorPtr owned(error);
        return std::unexpected(std::string("the call's body could not be read: ") + error->message);
      }
      text.resize(at + static_cast<std::size_t>(read));
      if (read == 0) break;
    }
  }
  if (text.size() > max_bytes)
    return std::unexpected("the call's body is larger than " + std::to_string(max_bytes) +
                           " bytes");
  return text;
}

namespace {

template <typename Owned>
void release(gpointer data) {
  auto* owned = static_cast<Owned*>(data);
  if (owned->size() < (1u << 20)) {
    delete owned;
    return;
  }
  static GThreadPool* const releaser =
      g_thread_pool_new([](gpointer held, gpointer) { delete static_cast<Owned*>(held); }, nullptr,
                        1, FALSE, nullptr);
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

std::expected<std::string, std::string> encode_answer(const Reply& answer) {
  if (!answer) return std::unexpected(answer.error());
  const nlohmann::json& value = *answer;
  if (value.is_string()) return "t" + value.get_ref<const std::string&>();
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

std::expected<GBytesPtr, std::string> encode_bytes_answer(Reply answer) {
  if (!answer) return std::unexpected(answer.error());
  if (!answer->is_binary()) return std::unexpected("the command's answer is not bytes");
  return bytes_of(std::move(answer->get_binary()));
}

}  // namespace shell
