/*
 * Holds body pieces sent ahead of their calls, kept per body name as an ordered map from index to
 * bytes. Running byte and piece totals cover all bodies. add and take first expire idle bodies.
 * Every removal goes through forget, which keeps the totals in step with the map.
 * parse_piece_label reads the "name number" labels that name pieces and calls.
 */
#include "shell/call_pieces.hpp"

#include <charconv>

namespace shell {

// The bounds are checked in order: piece size, the body's total, then all waiting pieces. Any
// refusal, a duplicate index included, forgets the whole body with its earlier pieces. With
// default limits, a 1 MiB piece is accepted while the body stays within 512 MiB.
std::expected<void, std::string> WaitingPieces::add(std::string_view name, std::size_t index,
                                                    GBytesPtr bytes, Clock::time_point now) {
  expire(now);
  const std::size_t size = g_bytes_get_size(bytes.get());
  auto found = bodies_.find(name);
  const std::size_t body_bytes = found == bodies_.end() ? 0 : found->second.bytes;
  const auto refuse = [&](std::string why) -> std::expected<void, std::string> {
    if (found != bodies_.end()) forget(found);
    return std::unexpected("piece " + std::to_string(index) + " of body " + std::string(name) +
                           " was refused: " + why);
  };
  if (size > limits_.max_piece_bytes)
    return refuse("a piece holds at most " + std::to_string(limits_.max_piece_bytes) + " bytes");
  if (body_bytes + size > limits_.max_call_bytes)
    return refuse("a call's body holds at most " + std::to_string(limits_.max_call_bytes) +
                  " bytes");
  if (waiting_bytes_ + size > limits_.max_waiting_bytes ||
      waiting_pieces_ + 1 > limits_.max_waiting_pieces)
    return refuse("too many pieces are waiting for their calls");
  if (found == bodies_.end()) found = bodies_.emplace(std::string(name), Body{}).first;
  Body& body = found->second;
  if (!body.pieces.emplace(index, std::move(bytes)).second)
    return refuse("a piece of that name and index was sent before");
  body.bytes += size;
  body.touched = now;
  waiting_bytes_ += size;
  ++waiting_pieces_;
  return {};
}

// The map's keys are unique and sorted, so count pieces whose highest index is count-1 are exactly
// 0…count-1. For example, count 3 with indices {0,1,3} is refused. Count 0 with no body yields an
// empty vector.
std::expected<std::vector<GBytesPtr>, std::string> WaitingPieces::take(std::string_view name,
                                                                       std::size_t count,
                                                                       Clock::time_point now) {
  expire(now);
  const auto found = bodies_.find(name);
  const std::size_t sent = found == bodies_.end() ? 0 : found->second.pieces.size();
  const bool whole =
      sent == count && (count == 0 || found->second.pieces.rbegin()->first == count - 1);
  if (!whole) {
    if (found != bodies_.end()) forget(found);
    return std::unexpected("the call's body is incomplete: " + std::to_string(count) +
                           " pieces named, " + std::to_string(sent) +
                           " waiting (missing, expired or refused)");
  }
  std::vector<GBytesPtr> pieces;
  pieces.reserve(count);
  if (found != bodies_.end()) {
    for (auto& [index, bytes] : found->second.pieces) pieces.push_back(std::move(bytes));
    forget(found);
  }
  return pieces;
}

// next is taken before forget, because erasing invalidates body. A body expires when idle for at
// least idle_expiry (60 s by default).
bool WaitingPieces::expire(Clock::time_point now) {
  for (auto body = bodies_.begin(); body != bodies_.end();) {
    const auto next = std::next(body);
    if (now - body->second.touched >= limits_.idle_expiry) forget(body);
    body = next;
  }
  return !bodies_.empty();
}

void WaitingPieces::drop(std::string_view name) {
  if (const auto found = bodies_.find(name); found != bodies_.end()) forget(found);
}

void WaitingPieces::clear() {
  bodies_.clear();
  waiting_bytes_ = 0;
  waiting_pieces_ = 0;
}

void WaitingPieces::forget(Bodies::iterator body) {
  waiting_bytes_ -= body->second.bytes;
  waiting_pieces_ -= body->second.pieces.size();
  bodies_.erase(body);
}

// Splits at the last space, so a name may itself contain spaces: "a b 12" gives name "a b" and
// number 12. An empty name, a sign, or any text after the digits is refused.
std::expected<PieceLabel, std::string> parse_piece_label(std::string_view text) {
  const auto space = text.rfind(' ');
  PieceLabel label;
  if (space != std::string_view::npos && space > 0) {
    label.name = std::string(text.substr(0, space));
    const std::string_view number = text.substr(space + 1);
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), label.number);
    if (error == std::errc() && end == number.data() + number.size() && !number.empty())
      return label;
  }
  return std::unexpected("a piece is labelled with its body's name and a number, not \"" +
                         std::string(text) + "\"");
}

}  // namespace shell
