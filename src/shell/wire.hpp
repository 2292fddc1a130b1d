#pragma once

#include <gio/gio.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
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

// The text or bytes as GBytes, without a copy. WebKit lets go of an answer's bytes on the main
// loop, so a large buffer is freed on a thread of its own, and after one of many megabytes the
// allocator's free memory is handed back to the system there.
GBytesPtr bytes_of(std::string text);
GBytesPtr bytes_of(std::vector<std::uint8_t> bytes);

// The deepest answer the page is given; a deeper one is refused with an error, never built.
inline constexpr std::size_t max_answer_depth = 10000;

// What an answer's content type tells the page's core script: JSON text to parse, a plain text,
// or bytes as they are.
inline constexpr const char* json_content_type = "application/json";
inline constexpr const char* text_content_type = "text/plain; charset=utf-8";
inline constexpr const char* bytes_content_type = "application/octet-stream";

// An answer as it travels to the page.
struct WireAnswer {
  GBytesPtr body;
  const char* content_type;
};

// The answer as it travels: a JSON value as its JSON text (a text value as the plain text), a
// JSON text as it stands and bytes as their Base64 text. A call that asked for bytes (`as_bytes`)
// gets bytes as they are and any other answer refused. Neither a JSON text nor bytes is copied.
// Made on the thread that answers, so a large value is never serialised on the main loop; a
// failed answer, and a value nested deeper than max_answer_depth, give the error text.
std::expected<WireAnswer, std::string> encode_answer(Reply answer, bool as_bytes);

}  // namespace shell
