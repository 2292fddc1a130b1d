/*
 * Posts work from any thread as idle sources on one main context. Every posted callback shares the
 * State, whose mutex guards the open flag and the set of sources not yet run. That set lets close
 * destroy what is still waiting, and the cleared flag makes later posts return without attaching
 * anything.
 */
#include "shell/main_post.hpp"

#include <mutex>
#include <set>

namespace shell {

struct MainPost::State {
  GMainContext* context;
  std::mutex mutex;
  bool open = true;
  std::set<GSource*> waiting;
};

namespace {

struct Posted {
  std::shared_ptr<MainPost::State> state;
  std::function<void()> work;
  GSource* source;
};

gboolean run_posted(gpointer data) {
  auto& posted = *static_cast<Posted*>(data);
  {
    const std::lock_guard lock(posted.state->mutex);
    if (!posted.state->open) return G_SOURCE_REMOVE;
    // Erased before the work runs: the source is freed once this returns REMOVE, and close must
    // not destroy it a second time.
    posted.state->waiting.erase(posted.source);
  }
  posted.work();
  return G_SOURCE_REMOVE;
}

}  // namespace

MainPost::MainPost(GMainContext* context)
    : state_(std::make_shared<State>(context ? context : g_main_context_default())) {}

void MainPost::post(std::function<void()> work) const {
  const std::lock_guard lock(state_->mutex);
  if (!state_->open) return;
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source, run_posted, new Posted{state_, std::move(work), source},
      +[](gpointer data) { delete static_cast<Posted*>(data); });
  state_->waiting.insert(source);
  g_source_attach(source, state_->context);
  g_source_unref(source);
}

void MainPost::close() const {
  std::set<GSource*> waiting;
  {
    const std::lock_guard lock(state_->mutex);
    state_->open = false;
    waiting.swap(state_->waiting);
  }
  // The set is taken under the lock but destroyed outside it; a destroyed source never reaches
  // run_posted.
  for (GSource* source : waiting) g_source_destroy(source);
}

}  // namespace shell
