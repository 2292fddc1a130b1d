/*
 * Tests the shell's wire layer. encode_answer turns a command's reply into a content type and a
 * body, or into an error. decode_args reads a call's arguments as JSON or raw bytes, and read_all
 * joins a body from several input streams within a size bound. MainPost moves work from other
 * threads onto a GLib main context. Helpers build arrays nested to a chosen depth and flatten an
 * encoded answer into strings that can be compared.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "shell/main_post.hpp"
#include "shell/wire.hpp"

namespace {

using json = nlohmann::json;

// Each loop step wraps the previous value once, so levels counts array levels: nested(1) is [] and
// nested(3) is [[[]]].
json nested(std::size_t levels) {
  json value = json::array();
  for (std::size_t i = 1; i < levels; ++i) value = json::array({std::move(value)});
  return value;
}

// An answer as it travels: its content type and its bytes, or the error text.
std::expected<std::pair<std::string, std::string>, std::string> travelled(shell::Reply answer,
                                                                          bool as_bytes) {
  auto wire = shell::encode_answer(std::move(answer), as_bytes);
  if (!wire) return std::unexpected(wire.error());
  gsize size = 0;
  // g_bytes_get_data may return null for an empty body, so data falls back to "" and a size of 0
  // gives an empty string.
  const auto* data = static_cast<const char*>(g_bytes_get_data(wire->body.get(), &size));
  return std::pair{std::string(wire->content_type), std::string(data ? data : "", size)};
}

// Builds a Bytes answer from the characters of the text.
shell::Bytes bytes(std::string_view text) { return {{text.begin(), text.end()}}; }

TEST(Wire, EachKindOfAnswerTravelsWithItsOwnContentType) {
  const std::string json_type = shell::json_content_type, text_type = shell::text_content_type,
                    bytes_type = shell::bytes_content_type;
  // The expected message embeds max_answer_depth, so it follows the limit if the limit changes.
  const std::string too_deep = "the answer nests more than " +
                               std::to_string(shell::max_answer_depth) +
                               " levels of arrays and objects";
  const std::string not_bytes = "the command's answer is not bytes";
  // Strings go as plain text, and other JSON values go as compact JSON with sorted keys. An
  // ill-formed byte in a string becomes U+FFFD. Exactly max_answer_depth levels still encode, and
  // one more level is refused. Bytes go as base64 text ("j{}" gives "ant9") unless as_bytes asks
  // for the raw body. With as_bytes, anything that is not bytes is refused.
  const struct {
    shell::Reply answer;
    bool as_bytes;
    std::expected<std::pair<std::string, std::string>, std::string> wire;
  } cases[] = {
      {json("62019CJ0311"), false, std::pair{text_type, "62019CJ0311"}},
      {json(""), false, std::pair{text_type, ""}},
      {json{{"version", 3}, {"notes", json::array()}}, false,
       std::pair{json_type, R"({"notes":[],"version":3})"}},
      {json(nullptr), false, std::pair{json_type, "null"}},
      {json::array({std::string("a\xff", 2)}), false, std::pair{json_type, "[\"a\xef\xbf\xbd\"]"}},
      {nested(shell::max_answer_depth), false,
       std::pair{json_type, nested(shell::max_answer_depth).dump()}},
      {nested(shell::max_answer_depth + 1), false, std::unexpected(too_deep)},
      // A JSON text goes as it stands; bytes that look like one stay bytes.
      {shell::JsonText{"{ \"a\" : 1 }"}, false, std::pair{json_type, "{ \"a\" : 1 }"}},
      {bytes("j{}"), false, std::pair{text_type, "ant9"}},
      {bytes(std::string("\x00\xff\x10", 3)), false, std::pair{text_type, "AP8Q"}},
      {bytes(""), false, std::pair{text_type, ""}},
      {bytes(std::string("%\0\xff", 3)), true, std::pair{bytes_type, std::string("%\0\xff", 3)}},
      {bytes("j{}"), true, std::pair{bytes_type, "j{}"}},
      {bytes(""), true, std::pair{bytes_type, ""}},
      {json("JVBE"), true, std::unexpected(not_bytes)},
      {shell::JsonText{"{}"}, true, std::unexpected(not_bytes)},
  };
  for (const auto& c : cases) EXPECT_EQ(travelled(c.answer, c.as_bytes), c.wire);
  // An error reply passes through as its own text, whether or not bytes were asked for.
  for (const bool as_bytes : {false, true})
    EXPECT_EQ(travelled(std::unexpected(std::string("PDF file not found")), as_bytes),
              std::unexpected(std::string("PDF file not found")));
}

TEST(Wire, AFarTooDeepAnswerIsRefusedWithoutCrashing) {
  // A depth far past the limit must come back as the nesting error rather than bring the process
  // down.
  const auto wire = shell::encode_answer(nested(100000), false);
  ASSERT_FALSE(wire);
  EXPECT_NE(wire.error().find("nests more than"), std::string::npos);
}

TEST(Wire, ArgumentsAreDecodedFromJsonTextOrRawBytes) {
  // Without raw the body is parsed as JSON; with raw it stays a RawBody holding the exact bytes,
  // NUL and 0xff included.
  EXPECT_EQ(std::get<json>(shell::decode_args({.body = R"({"state":{"version":3}})"})),
            (json{{"state", {{"version", 3}}}}));
  EXPECT_EQ(std::get<shell::RawBody>(
                shell::decode_args({.body = std::string("\x00\xff\x10", 3), .raw = true}))
                .bytes,
            std::string("\x00\xff\x10", 3));
  // Malformed JSON yields InvalidJson, carrying the parser's own message with line and column.
  const auto invalid = shell::decode_args({.body = "{\"state\": x}"});
  ASSERT_TRUE(std::holds_alternative<shell::InvalidJson>(invalid));
  EXPECT_EQ(std::get<shell::InvalidJson>(invalid).description,
            "parse error at line 1, column 11: syntax error while parsing value - invalid literal; "
            "last read: '\"state\": x'");
}

// A body sent in pieces is one text again, each piece larger than one read of it.
TEST(Wire, ABodyIsReadWholeAcrossItsPieces) {
  // The text is 3 MiB plus 7 bytes, with a differing byte every 4099 positions, so a misplaced or
  // repeated chunk would change the text.
  std::string text(3 * 1024 * 1024 + 7, 'x');
  for (std::size_t at = 0; at < text.size(); at += 4099) text[at] = static_cast<char>(at % 251);
  const std::size_t cut = 2 * 1024 * 1024 + 3;
  // g_bytes_new_static does not copy, so text must outlive both GBytes and the streams that read
  // them.
  GBytes* first = g_bytes_new_static(text.data(), cut);
  GBytes* second = g_bytes_new_static(text.data() + cut, text.size() - cut);
  GInputStream* streams[] = {g_memory_input_stream_new_from_bytes(first),
                             g_memory_input_stream_new_from_bytes(second)};
  // The null entry among the streams is skipped. The bound equals the exact size, so reaching it
  // is allowed.
  EXPECT_EQ(shell::read_all({streams[0], nullptr, streams[1]}, text.size()), text);
  // No streams and a bound of zero give an empty text.
  EXPECT_EQ(shell::read_all({}, 0), "");
  for (GInputStream* stream : streams) g_object_unref(stream);
  // A body one byte over its bound is refused, not read on.
  GInputStream* over = g_memory_input_stream_new_from_bytes(first);
  // The first piece alone is cut bytes, one more than the bound of cut - 1. read_all therefore
  // refuses it with a message naming the bound.
  EXPECT_EQ(shell::read_all({over}, cut - 1), std::unexpected("the call's body is larger than " +
                                                              std::to_string(cut - 1) + " bytes"));
  g_object_unref(over);
  g_bytes_unref(first);
  g_bytes_unref(second);
}

// A piece is kept until its call comes, so its text holds little more room than its bytes.
TEST(Wire, APieceReadIsHeldAtAboutItsOwnSize) {
  const std::string piece(256 * 1024, 'p');
  GBytes* bytes = g_bytes_new_static(piece.data(), piece.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  // A 256 KiB piece read under a 1 MiB bound must come back with at most twice its size in
  // capacity, not a buffer sized to the bound.
  const auto text = shell::read_all({stream}, 1 << 20);
  ASSERT_EQ(text, piece);
  EXPECT_LE(text->capacity(), 2 * piece.size());
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Work posted from another thread runs on the context's own thread, and only while it runs.
TEST(MainPost, RunsPostedWorkOnTheMainThreadAndDropsItOnceClosed) {
  GMainContext* context = g_main_context_new();
  // The new context is this thread's default for the whole test; it is popped and then unreffed at
  // the end.
  g_main_context_push_thread_default(context);
  const shell::MainPost post(context);
  const std::thread::id main_thread = std::this_thread::get_id();
  std::atomic<int> ran = 0, ran_elsewhere = 0;
  const auto work = [&] {
    ++ran;
    if (std::this_thread::get_id() != main_thread) ++ran_elsewhere;
  };
  // Joining the posting thread before checking shows that post only queues the work; nothing runs
  // until the context is iterated.
  std::thread([&] { post.post(work); }).join();
  EXPECT_EQ(ran, 0);
  // Iterating without blocking until no source is ready runs everything posted so far.
  while (g_main_context_iteration(context, FALSE)) {
  }
  EXPECT_EQ(ran, 1);

  std::thread([&] { post.post(work); }).join();
  // After close, work posted before it (still queued) and work posted after it are both dropped,
  // so ran stays at 1.
  post.close();
  std::thread([&] { post.post(work); }).join();
  while (g_main_context_iteration(context, FALSE)) {
  }
  EXPECT_EQ(ran, 1);
  // ran_elsewhere staying zero shows the work ran only on the thread iterating the context.
  EXPECT_EQ(ran_elsewhere, 0);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
}

}  // namespace
