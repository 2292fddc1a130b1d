#include "shell/wire.hpp"

#include <glib.h>

#include "shell/gobject.hpp"
#include "shell/json_depth.hpp"

namespace shell {

CommandArgs decode_args(const WireArgs& wire) {
  if (wire.base64_body) {
    gsize length = 0;
    GCharPtr bytes(reinterpret_cast<gchar*>(g_base64_decode(wire.base64_body->c_str(), &length)));
    return RawBody{std::string(bytes.get(), length)};
  }
  if (!wire.json) return RawBody{};
  try {
    return nlohmann::json::parse(*wire.json);
  } catch (const nlohmann::json::parse_error& error) {
    // The reader's own words, without its exception's name.
    std::string description = error.what();
    if (const auto at = description.find("] "); at != std::string::npos)
      description.erase(0, at + 2);
    return InvalidJson{description};
  }
}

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

}  // namespace shell
