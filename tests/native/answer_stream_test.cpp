/*
 * Checks the capped byte stream over a GBytes answer in two ways. Blocking reads must each stay
 * within the cap and together rebuild the answer. A chain of asynchronous reads, driven by the
 * default main context, must rebuild the answer in pieces no larger than answer_read_bytes, with
 * every callback run after its request has returned. next_read and on_read share one AsyncRead, so
 * that state must outlive the loop that drives it.
 */
#include "shell/answer_stream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

shell::GBytesPtr bytes_of(const std::string& text) {
  return shell::GBytesPtr(g_bytes_new(text.data(), text.size()));
}

std::string sample(std::size_t size) {
  std::string text(size, '\0');
  // Fills the text with a varying byte pattern, so a dropped or reordered piece changes the
  // result; size 0 gives an empty text.
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7919 >> 3);
  return text;
}

TEST(AnswerStream, ReadsNeverGiveMoreThanTheCapAndEndWithTheWholeAnswer) {
  // Sizes are chosen around the cap of 5: with the 8-byte buffer, 10 reads as 5,5 then 0, 11 as
  // 5,5,1 then 0, and 0 ends on the first read.
  for (const std::size_t size : {0u, 1u, 10u, 11u, 25u}) {
    const std::string answer = sample(size);
    const auto stream = shell::capped_bytes_stream(bytes_of(answer).get(), 5);
    std::string read;
    char buffer[8];
    for (;;) {
      const gssize got = g_input_stream_read(stream.get(), buffer, sizeof buffer, nullptr, nullptr);
      ASSERT_GE(got, 0);
      ASSERT_LE(got, 5);
      if (got == 0) break;
      read.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(read, answer) << size;
  }
}

// As WebKit reads an answer: each read asked for in the callback of the one before.
struct AsyncRead {
  GInputStream* stream;
  std::string read;
  char buffer[8192];
  std::size_t largest = 0;
  bool ended = false;
  // Starts true; on_read clears it if a callback arrives while next_read is still inside
  // g_input_stream_read_async, which in_call marks.
  bool answered_later = true;
  bool in_call = false;
};

void next_read(AsyncRead& state);

void on_read(GObject* source, GAsyncResult* result, gpointer data) {
  auto& state = *static_cast<AsyncRead*>(data);
  if (state.in_call) state.answered_later = false;
  const gssize got = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
  // Zero is the end of the stream; a negative result, whose error is dropped here, also ends the
  // chain so the main-context loop stops.
  if (got <= 0) {
    state.ended = true;
    return;
  }
  state.largest = std::max(state.largest, static_cast<std::size_t>(got));
  state.read.append(state.buffer, static_cast<std::size_t>(got));
  // Each new read is requested from the previous callback, so at most one read is pending at a
  // time.
  next_read(state);
}

void next_read(AsyncRead& state) {
  state.in_call = true;
  g_input_stream_read_async(state.stream, state.buffer, sizeof state.buffer, G_PRIORITY_DEFAULT,
                            nullptr, on_read, &state);
  state.in_call = false;
}

TEST(AnswerStream, AsynchronousReadsAnswerOnTheMainContextInPiecesThatFitOneMessage) {
  // About 1 MiB plus 7 bytes, so the answer spans many reads and ends on a short tail.
  const std::string answer = sample((1u << 20) + 7);
  const auto stream = shell::capped_bytes_stream(bytes_of(answer).get(), shell::answer_read_bytes);
  AsyncRead state{stream.get(), {}, {}};
  next_read(state);
  while (!state.ended) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(state.read, answer);
  // The buffer holds 8192 bytes, so this can only pass if answer_read_bytes is no larger than
  // that; the cap, not the buffer, sets the piece size.
  EXPECT_EQ(state.largest, shell::answer_read_bytes);
  EXPECT_TRUE(state.answered_later);
}

}  // namespace
