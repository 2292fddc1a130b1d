#pragma once

#include <glib.h>

#include <chrono>
#include <cstddef>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/gobject.hpp"

namespace shell {

// How much of the page's call bodies may wait for their calls, like the HTTP client's requests.
struct PieceLimits {
  std::size_t max_piece_bytes = 1 << 20;
  std::size_t max_call_bytes = std::size_t{512} << 20;   // a body's pieces and its call's own part
  std::size_t max_waiting_bytes = std::size_t{1} << 30;  // every body's pieces together
  std::size_t max_waiting_pieces = 8192;
  std::chrono::milliseconds idle_expiry = std::chrono::seconds(60);
};

// The pieces of call bodies sent ahead of their calls, by body name and index. A body that no
// piece has reached for the idle expiry is forgotten, and so is one that passes a bound.
class WaitingPieces {
 public:
  using Clock = std::chrono::steady_clock;

  WaitingPieces() = default;
  explicit WaitingPieces(PieceLimits limits) : limits_(limits) {}

  const PieceLimits& limits() const { return limits_; }

  // Adds piece `index` of the body `name`; refused when that piece is already there or a bound
  // would be passed.
  std::expected<void, std::string> add(std::string_view name, std::size_t index, GBytesPtr bytes,
                                       Clock::time_point now);

  // Takes the first `count` pieces of the body `name`, in order, and forgets the body; refused
  // when any of them is missing (never sent, expired or dropped) or more were sent.
  std::expected<std::vector<GBytesPtr>, std::string> take(std::string_view name, std::size_t count,
                                                          Clock::time_point now);

  // Forgets the bodies left idle too long; answers whether any still wait.
  bool expire(Clock::time_point now);

  // Forgets the body `name`, as when one of its pieces could not be read.
  void drop(std::string_view name);
  void clear();
  std::size_t waiting_bytes() const { return waiting_bytes_; }
  std::size_t waiting_pieces() const { return waiting_pieces_; }

 private:
  struct Body {
    std::map<std::size_t, GBytesPtr> pieces;
    std::size_t bytes = 0;
    Clock::time_point touched;
  };
  using Bodies = std::map<std::string, Body, std::less<>>;

  void forget(Bodies::iterator body);

  PieceLimits limits_;
  Bodies bodies_;
  std::size_t waiting_bytes_ = 0;
  std::size_t waiting_pieces_ = 0;
};

// "name index" of a piece's request, or "name count" of the call that takes the pieces.
struct PieceLabel {
  std::string name;
  std::size_t number = 0;
};
std::expected<PieceLabel, std::string> parse_piece_label(std::string_view text);

}  // namespace shell
