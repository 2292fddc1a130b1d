#pragma once

#include <glib.h>

#include <functional>
#include <memory>

namespace shell {

// Hands work from any thread to one main context, to run there while its loop runs. Once closed,
// nothing more runs: what is waiting and whatever is posted later is dropped, never run on the
// posting thread. The work must own nothing that may only be released on the main thread.
class MainPost {
 public:
  MainPost() : MainPost(nullptr) {}
  explicit MainPost(GMainContext* context);

  void post(std::function<void()> work) const;
  // Call on the context's thread, after its loop has ended.
  void close() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace shell
