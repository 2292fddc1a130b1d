/*
 * Checks the capped byte stream over a GBytes answer. Blocking reads must stay within the cap, and
 * a chain of asynchronous reads must rebuild the answer without error, with callbacks always
 * deferred and only a bounded number run in one main-context turn. A stream built with an extra
 * argument must hold its reads while another stream is read, and a cancelled read must report
 * cancellation and leave no pending source behind. AsyncRead carries each chain's state, and
 * read_to_end resets the per-turn count before every iteration.
 */
#include "shell/capped_bytes_stream.hpp"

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
  // result.
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7919 >> 3);
  return text;
}

TEST(CappedBytesStream, ReadsNeverGiveMoreThanTheCapAndEndWithTheWholeAnswer) {
  // Sizes are chosen around the cap of 5: with the 8-byte buffer, 11 reads as 5,5,1 then 0, and 0
  // ends at once.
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
  // Null leaves reads uncancellable; only the cancellation test passes one.
  GCancellable* cancellable = nullptr;
  std::string read;
  char buffer[8192];
  std::size_t largest = 0;
  // this_turn counts callbacks since read_to_end last reset it, and most_in_a_turn keeps its peak.
  std::size_t this_turn = 0;
  std::size_t most_in_a_turn = 0;
  bool ended = false;
  bool answered_later = true;
  bool in_call = false;
  // Set by g_input_stream_read_finish when a read fails; the test that expects an error frees it.
  GError* error = nullptr;
};

void next_read(AsyncRead& state);

void on_read(GObject* source, GAsyncResult* result, gpointer data) {
  auto& state = *static_cast<AsyncRead*>(data);
  if (state.in_call) state.answered_later = false;
  // Counted before the result is examined, so the final end-of-stream or failing callback also
  // counts toward its turn.
  state.most_in_a_turn = std::max(state.most_in_a_turn, ++state.this_turn);
  const gssize got = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &state.error);
  if (got <= 0) {
    state.ended = true;
    return;
  }
  state.largest = std::max(state.largest, static_cast<std::size_t>(got));
  state.read.append(state.buffer, static_cast<std::size_t>(got));
  next_read(state);
}

void next_read(AsyncRead& state) {
  state.in_call = true;
  g_input_stream_read_async(state.stream, state.buffer, sizeof state.buffer, G_PRIORITY_DEFAULT,
                            state.cancellable, on_read, &state);
  state.in_call = false;
}

// Turns of the default main context until the read ends; each turn is counted on its own.
void read_to_end(AsyncRead& state) {
  next_read(state);
  while (!state.ended) {
    // Resetting here makes most_in_a_turn measure the callbacks dispatched by a single
    // g_main_context_iteration.
    state.this_turn = 0;
    g_main_context_iteration(nullptr, TRUE);
  }
}

TEST(CappedBytesStream, AsynchronousReadsAnswerOnTheMainContextInPiecesThatFitOneMessage) {
  for (const std::size_t size :
       {std::size_t{0}, shell::answer_read_bytes, (std::size_t{1} << 20) + 7}) {
    const std::string answer = sample(size);
    const auto stream =
        shell::capped_bytes_stream(bytes_of(answer).get(), shell::answer_read_bytes);
    AsyncRead state{stream.get()};
    read_to_end(state);
    EXPECT_EQ(state.read, answer) << size;
    EXPECT_EQ(state.error, nullptr) << size;
    // An empty answer never yields a piece, so largest stays 0.
    EXPECT_EQ(state.largest, std::min(size, shell::answer_read_bytes)) << size;
    EXPECT_TRUE(state.answered_later) << size;
    // The last read, of nothing, may come in the turn after the others.
    EXPECT_EQ(state.most_in_a_turn,
              std::min(size / shell::answer_read_bytes + 1, shell::answer_reads_per_turn))
        << size;
  }
}

// The face read is requested first, yet it must deliver nothing until the script stream has been
// read to the end.
TEST(CappedBytesStream, AFaceWaitsForTheAnswersReadMeanwhileAtTheUsualPriority) {
  const std::string face = sample(100000);
  const std::string script = sample(300000);
  // The trailing argument 1 marks this stream as the one that holds back, as the empty face read
  // after the script loop shows.
  const auto face_stream =
      shell::capped_bytes_stream(bytes_of(face).get(), shell::answer_read_bytes, 1);
  const auto script_stream =
      shell::capped_bytes_stream(bytes_of(script).get(), shell::answer_read_bytes);
  AsyncRead face_read{face_stream.get()};
  AsyncRead script_read{script_stream.get()};
  next_read(face_read);
  next_read(script_read);
  while (!script_read.ended) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(script_read.read, script);
  EXPECT_EQ(face_read.read, "");
  while (!face_read.ended) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(face_read.read, face);
  EXPECT_EQ(face_read.error, nullptr);
}

TEST(CappedBytesStream, ACancelledReadAnswersWithTheCancellationAndTheStreamLeavesNoSourceBehind) {
  const std::string answer = sample(100000);
  {
    auto stream = shell::capped_bytes_stream(bytes_of(answer).get(), 5000);
    GCancellable* cancellable = g_cancellable_new();
    AsyncRead state{stream.get(), cancellable};
    next_read(state);
    // The read is cancelled before any main-context turn runs, so its callback must bring the
    // cancellation error and no data.
    g_cancellable_cancel(cancellable);
    // The test's reference is dropped at once; the pending read must still complete with the
    // cancellation.
    g_object_unref(cancellable);
    while (!state.ended) g_main_context_iteration(nullptr, TRUE);
    ASSERT_NE(state.error, nullptr);
    EXPECT_TRUE(g_error_matches(state.error, G_IO_ERROR, G_IO_ERROR_CANCELLED));
    EXPECT_TRUE(state.answered_later);
    EXPECT_EQ(state.read, "");
    g_error_free(state.error);
  }
  // Nothing is pending on the default context once the stream is gone, so no timeout or idle
  // source outlives it.
  EXPECT_FALSE(g_main_context_pending(nullptr));
}

}  // namespace
