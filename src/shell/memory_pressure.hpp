#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace shell {

// A new web context, owned by the caller, whose web processes release memory only when the
// machine runs short of it: their limit is the machine's memory, uncapped. Under WebKit's default
// limit a process past a third of it drops, every 30 s, the text layout's caches, which the next
// edit of a long note rebuilds whole.
WebKitWebContext* new_web_context();

}  // namespace shell
