#pragma once

#include <gio/gio.h>

#include <cstddef>

#include "shell/gobject.hpp"

namespace shell {

// The most an answer's stream gives WebKit at one read. WebKit reads a scheme's answer 8 KiB at a
// time and sends each read to the page's process as one message; a message of more than 4 KiB
// travels through a shared-memory file made, mapped and closed for it alone, which costs far
// more than the bytes. In WebKitGTK 2.50 the message's own fields take 80 bytes of the 4 KiB, so
// this is the largest read that still goes inside the message (4,017 bytes already does not).
inline constexpr std::size_t answer_read_bytes = 4016;

// The most asynchronous reads of an answer one turn of the main loop answers, each asked for in
// the callback of the one before: each turn polls all of the loop's sources, which costs more than
// a read, and this many reads still hold the loop for well under a millisecond.
inline constexpr std::size_t answer_reads_per_turn = 16;

// Added to the priority WebKit reads a face's answer at (a larger number goes later): the start
// page asks for every face while its script loads, and the faces go after the script, its style
// sheet and the stored workspace read at the same time, so that they never hold those back.
inline constexpr int face_answer_priority_shift = 1;

// A stream over the bytes that gives at most `most_per_read` bytes at each read, synchronous or
// not. An asynchronous read is never answered inside the call but on the caller's thread-default
// main context, up to answer_reads_per_turn of them in a row in one turn of it, at the priority
// the read asks for plus `priority_shift` (a larger number goes later).
GObjectPtr<GInputStream> capped_bytes_stream(GBytes* bytes, std::size_t most_per_read,
                                             int priority_shift = 0);

}  // namespace shell
