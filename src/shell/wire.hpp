#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>

#include "shell/command.hpp"

// The forms in which calls and answers cross the message channel between the page and the shell.
namespace shell {

// What the page sent, copied out of the page's values on the main loop: JSON text, or raw bytes
// as Base64 text. Turned into arguments by decode_args, off the main loop where it can be.
struct WireArgs {
  std::optional<std::string> json;
  std::optional<std::string> base64_body;
};

CommandArgs decode_args(const WireArgs& wire);

// The deepest answer the page is given; a deeper one is refused with an error, never built.
inline constexpr std::size_t max_answer_depth = 10000;

// An answer as it travels to the page: a text that starts with "j" for JSON text or "t" for a
// plain text (bytes travel as Base64 text), which the page's core script turns back into the
// value; or the error text. Made on the thread that answers, so a large value is never
// serialised on the main loop.
std::expected<std::string, std::string> encode_answer(const Reply& answer);

}  // namespace shell
