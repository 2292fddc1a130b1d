/*
 * Checks WaitingPieces, which holds numbered pieces of call bodies under a body name until a call
 * takes them all, and parse_piece_label, which reads a label naming a body and a number. Tests add
 * pieces with explicit time points, then take, expire or refuse them, checking the held byte and
 * piece counts after each step. Time comes only from the arguments, so expiry is tested without
 * waiting on a real clock.
 */
#include <gtest/gtest.h>

#include "shell/call_pieces.hpp"

namespace {

using shell::WaitingPieces;
using namespace std::chrono_literals;

shell::GBytesPtr bytes(std::string_view text) {
  return shell::GBytesPtr(g_bytes_new(text.data(), text.size()));
}

// Joins pieces in vector order, so getting "abc" shows that take returns them sorted by index, not
// by arrival.
std::string joined(const std::vector<shell::GBytesPtr>& pieces) {
  std::string text;
  for (const auto& piece : pieces) {
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(piece.get(), &size));
    text.append(data, size);
  }
  return text;
}

// The clock's epoch; every test offsets from it, so idle times are exact.
const WaitingPieces::Clock::time_point start{};

TEST(CallPieces, ACallTakesItsPiecesInOrderWhateverOrderTheyCameIn) {
  WaitingPieces waiting;
  ASSERT_TRUE(waiting.add("a1", 2, bytes("c"), start));
  ASSERT_TRUE(waiting.add("a1", 0, bytes("a"), start));
  ASSERT_TRUE(waiting.add("b7", 0, bytes("other"), start));
  ASSERT_TRUE(waiting.add("a1", 1, bytes("b"), start));
  // 8 bytes are held: "c", "a" and "b" at one byte each, plus the five of "other".
  EXPECT_EQ(waiting.waiting_bytes(), 8u);
  // take names the body and how many pieces the call expects; indices 0 to 2 must all be waiting.
  const auto taken = waiting.take("a1", 3, start + 1s);
  ASSERT_TRUE(taken);
  EXPECT_EQ(joined(*taken), "abc");
  // Only b7's single piece is left.
  EXPECT_EQ(waiting.waiting_pieces(), 1u);
  // Taken once: a second call naming them finds nothing.
  EXPECT_FALSE(waiting.take("a1", 3, start + 1s));
  // A call naming zero pieces succeeds with nothing, even though no body "none" was ever added.
  EXPECT_TRUE(waiting.take("none", 0, start));
}

// A call whose body is not all there is refused rather than run on what did arrive, and the
// pieces that came are freed.
TEST(CallPieces, ACallWithMissingOrExtraPiecesIsRefused) {
  // In each case the indices sent fail to match the count named: a gap at 1, a missing 0, one
  // piece too many, or nothing sent at all.
  const struct {
    std::vector<std::size_t> sent;
    std::size_t named;
  } cases[] = {{{0, 2}, 3}, {{1, 2}, 2}, {{0, 1, 2}, 2}, {{}, 1}};
  for (const auto& c : cases) {
    WaitingPieces waiting;
    for (std::size_t index : c.sent) ASSERT_TRUE(waiting.add("p", index, bytes("x"), start));
    const auto taken = waiting.take("p", c.named, start);
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error(), "the call's body is incomplete: " + std::to_string(c.named) +
                                 " pieces named, " + std::to_string(c.sent.size()) +
                                 " waiting (missing, expired or refused)");
    // A refused take frees that body's pieces, so the held bytes drop back to zero.
    EXPECT_EQ(waiting.waiting_bytes(), 0u);
  }
}

// Old's last piece came at 30 s, so it survives the sweep at 89 s and goes at 90 s. New, added at
// 50 s, is gone by 110 s. As these calls show, expire returns true while pieces remain after the
// sweep and false once none do.
TEST(CallPieces, ABodyLeftIdleExpiresAndItsCallIsRefused) {
  WaitingPieces waiting;
  ASSERT_TRUE(waiting.add("old", 0, bytes("x"), start));
  ASSERT_TRUE(waiting.add("new", 0, bytes("y"), start + 50s));
  ASSERT_TRUE(waiting.add("old", 1, bytes("x"), start + 30s));  // a piece keeps its body alive
  EXPECT_TRUE(waiting.expire(start + 89s));
  EXPECT_EQ(waiting.waiting_pieces(), 3u);
  EXPECT_TRUE(waiting.expire(start + 90s));
  EXPECT_EQ(waiting.waiting_pieces(), 1u);
  EXPECT_FALSE(waiting.take("old", 2, start + 90s));
  EXPECT_FALSE(waiting.expire(start + 110s));
  EXPECT_FALSE(waiting.take("new", 1, start + 110s));
}

// Each case sends pieces, then one more piece of body "p" that a bound refuses: body "p" is
// dropped whole and the other bodies wait on.
TEST(CallPieces, PiecesPastABoundAreRefusedAndTheirBodyDropped) {
  // Each case below breaks one of these bounds: 4 bytes per piece, 6 per body, 9 waiting in all,
  // or 4 pieces waiting.
  const shell::PieceLimits limits{
      .max_piece_bytes = 4, .max_call_bytes = 6, .max_waiting_bytes = 9, .max_waiting_pieces = 4};
  struct Piece {
    const char* body;
    std::size_t index;
    std::string_view text;
  };
  const struct {
    std::vector<Piece> before;
    Piece refused;
    std::size_t others_bytes;
    const char* why;
  } cases[] = {
      {{}, {"p", 0, "12345"}, 0, "a piece holds at most 4 bytes"},
      {{{"p", 0, "1234"}}, {"p", 1, "123"}, 0, "a call's body holds at most 6 bytes"},
      {{{"q", 0, "1234"}, {"r", 0, "1234"}}, {"p", 0, "12"}, 8, "too many pieces are waiting"},
      {{{"q", 0, "1"}, {"r", 0, "1"}, {"p", 0, "1"}, {"s", 0, "1"}},
       {"p", 1, "1"},
       3,
       "too many pieces are waiting"},
      {{{"p", 0, "1"}}, {"p", 0, "2"}, 0, "a piece of that name and index was sent before"},
  };
  for (const auto& c : cases) {
    WaitingPieces waiting(limits);
    for (const auto& piece : c.before)
      ASSERT_TRUE(waiting.add(piece.body, piece.index, bytes(piece.text), start));
    const auto added = waiting.add("p", c.refused.index, bytes(c.refused.text), start);
    ASSERT_FALSE(added) << c.why;
    EXPECT_NE(added.error().find(c.why), std::string::npos) << added.error();
    EXPECT_EQ(waiting.waiting_bytes(), c.others_bytes) << c.why;
    // p's earlier pieces were dropped with the refused one, so even a take naming every index
    // fails.
    EXPECT_FALSE(waiting.take("p", c.refused.index + 1, start)) << c.why;
  }
}

TEST(CallPieces, LabelsNameABodyAndANumber) {
  const auto label = shell::parse_piece_label("k3f9-12 40");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->name, "k3f9-12");
  EXPECT_EQ(label->number, 40u);
  // A label needs a non-empty name, one space and a plain decimal number with nothing after it; a
  // sign, trailing text or a missing part fails.
  for (const char* wrong : {"", "12", " 3", "a -1", "a 1x", "a "})
    EXPECT_FALSE(shell::parse_piece_label(wrong)) << wrong;
}

}  // namespace
