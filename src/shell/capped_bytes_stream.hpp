#pragma once

#include <gio/gio.h>

#include <cstddef>

#include "shell/gobject.hpp"

namespace shell {

// A stream over `bytes`, which it holds a reference to, whose every read gives at most
// `most_per_read` bytes. An asynchronous read is never answered inside the call: it is answered
// on the thread-default main context of the stream's first asynchronous read, at the read's
// priority plus `priority_shift` (a larger number goes later), up to answer_reads_per_turn reads
// in a row in one turn of that context.
GObjectPtr<GInputStream> capped_bytes_stream(GBytes* bytes, std::size_t most_per_read,
                                             int priority_shift = 0);

// The largest read of a scheme's answer that reaches the page inside WebKit's own message to the
// page's process: a larger one travels through shared memory made for it alone. It depends on
// WebKit's version.
inline constexpr std::size_t answer_read_bytes = 4016;

// Reads answered in one turn of the main loop: a turn polls every source of the loop, so a few
// reads share its cost, and still hold the loop only briefly.
inline constexpr std::size_t answer_reads_per_turn = 16;

}  // namespace shell
