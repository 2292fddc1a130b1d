#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace shell {

// A web context whose web processes release memory when the machine runs short of it, not once
// a process passes a third of WebKit's default limit (the machine's memory, capped at 3 GB).
// Past that threshold WebKit drops, every 30 s, caches that the page's text layout then rebuilds
// for the whole document on the next edit: over a minute of a frozen page on a long note, for
// memory the rebuild takes back at once. The limit here is the machine's memory, uncapped.
WebKitWebContext* new_web_context();

}  // namespace shell
