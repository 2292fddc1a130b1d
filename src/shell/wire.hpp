#pragma once

#include <gio/gio.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command.hpp"
#include "shell/gobject.hpp"

// The forms in which calls and answers travel between the page and the shell.
namespace shell {

// What the page sent as the body of a call: JSON text, or raw bytes. Turned into arguments by
// decode_args, off the main loop where it can be.
struct WireArgs {
  std::string body;
  bool raw = false;
};

CommandArgs decode_args(WireArgs wire);

// The whole of each stream in turn, read on the calling thread; a null stream reads as empty.
// Refused once the text passes max_bytes.
std::expected<std::string, std::string> read_all(const std::vector<GInputStream*>& streams,
                                                 std::size_t max_bytes);

// The text or bytes as GBytes, without a copy. A large buffer is freed on a thread of its own,
// and after one of many megabytes the allocator's free memory is handed back to the system: that
// costs milliseconds, and WebKit lets go of an answer's bytes on the main loop.
GBytesPtr bytes_of(std::string text);
GBytesPtr bytes_of(std::vector<std::uint8_t> bytes);

// The deepest answer the page is given; a deeper one is refused with an error, never built.
inline constexpr std::size_t max_answer_depth = 10000;

// An answer as it travels to the page: a text that starts with "j" for JSON text or "t" for a
// plain text (bytes travel as Base64 text), which the page's core script turns back into the
// value; or the error text. Made on the thread that answers, so a large value is never
// serialised on the main loop.
std::expected<std::string, std::string> encode_answer(const Reply& answer);

// An answer of JSON text that travels as it stands, without being read and written again: a
// binary value of a subtype of its own, held in its travelling form. The text must be JSON; the
// shell does not check it.
nlohmann::json json_text_answer(std::string_view text);

// Such an answer whose text `write` writes into room for `most` bytes, answering how many it wrote.
nlohmann::json json_text_answer(std::size_t most, const std::function<std::size_t(char*)>& write);

// The JSON text of such an answer; nullopt for any other value.
std::optional<std::string_view> json_text_of(const nlohmann::json& value);

// encode_answer's text as bytes; an answer of JSON text is handed over as it is held, without a
// copy.
std::expected<GBytesPtr, std::string> encode_answer_bytes(Reply answer);

// The answer of a call that asked for bytes: a binary value's bytes as they are, with no mark
// before them and no copy; any other value is refused with an error.
std::expected<GBytesPtr, std::string> encode_bytes_answer(Reply answer);

}  // namespace shell
