/*
 * Starts the application. It first builds the shell's application context on a dedicated pthread
 * whose stack size comes from the startup options, while the calling thread waits for it. It then
 * runs the shell with the plugins, the setup step and the command handler that were registered
 * earlier. Reading ahead of the stored state begins only after the context is built and ends once
 * the run returns, whether the run succeeded or not. Failures are reported on stderr and turned
 * into startup_failure_status.
 */
#include "lib/run.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "common/os_error.hpp"
#include "lib/command_bridge.hpp"
#include "lib/state_files.hpp"
#include "lib/web_assets.hpp"
#include "shell/builder.hpp"

namespace tessivar {
namespace {

constexpr const char* context_thread_name = "build-context";

struct ContextJob {
  shell::EmbeddedAssets assets;
  ContextInputs inputs;
  // This stays empty until the thread stores inner's result, so an empty value after the join
  // means no result was stored.
  std::optional<std::expected<shell::AppContext, ContextFailure>> result;
};

void* build_context(void* data) {
  auto& job = *static_cast<ContextJob*>(data);
  pthread_setname_np(pthread_self(), context_thread_name);
  job.result = inner(std::move(job.assets), job.inputs);
  return nullptr;
}

// Builds the context on a thread of its own with the given stack while this thread waits.
std::expected<shell::AppContext, std::string> context_on_thread(const StartupOptions& options) {
  ContextJob job{.assets = {web_asset_table(), web_script_hashes(), {}},
                 .inputs = options.context_inputs};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // A stack-size error skips pthread_create and is reported in the same way as a failed spawn.
  int error = pthread_attr_setstacksize(&attributes, options.context_stack);
  pthread_t thread{};
  if (error == 0) error = pthread_create(&thread, &attributes, build_context, &job);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    std::fprintf(stderr, "failed to spawn thread: unable to create thread with 8MiB stack: %s\n",
                 common::os_error_text(error).c_str());
    // The details are already on stderr, so the error text is left empty.
    return std::unexpected(std::string());
  }
  pthread_join(thread, nullptr);
  if (!job.result || !*job.result) {
    const ContextFailure failure =
        job.result ? job.result->error() : ContextFailure{"no result", ""};
    std::fprintf(stderr, "thread '%s' failed at %s:\n%s\n", context_thread_name,
                 failure.location.c_str(), failure.message.c_str());
    std::fprintf(stderr, "the generated application context failed during its creation\n");
    return std::unexpected(std::string());
  }
  return std::move(**job.result);
}

std::expected<void, std::string> force_light_appearance(shell::App& app) {
  // The appearance is set only when the labelled window exists, and any error from setting it is
  // ignored, so setup always succeeds.
  if (app.has_window(config::window_label))
    (void)app.set_appearance(config::window_label, shell::Appearance::light);
  return {};
}

bool handle_command(shell::CommandCall& call) {
  std::optional<shell::Reply> answer = dispatch_command(call.name, call.args);
  // Returning false means dispatch_command had no answer for this name, and the call is not
  // responded to here.
  if (!answer) return false;
  call.respond(std::move(*answer));
  return true;
}

}  // namespace

int start(const StartupOptions& options) {
  shell::Builder builder;
  builder.plugin(shell::plugins::opener({.open_links_on_click = true}))
      .plugin(shell::plugins::dialog(options.dialog))
      .plugin(shell::plugins::fs())
      .plugin(shell::plugins::http(options.http))
      .setup(force_light_appearance)
      .command_handler(handle_command)
      .page_background(std::string(config::page_background));

  auto context = context_on_thread(options);
  if (!context) return startup_failure_status;
  read_tessivar_state_ahead();

  const auto ran = builder.run(std::move(*context), options.run);
  end_state_reads();
  if (!ran) {
    std::fprintf(stderr, "error while running the application: %s\n", ran.error().c_str());
    return startup_failure_status;
  }
  return 0;
}

void run() {
  // Line buffering makes each output line appear as soon as it is complete, even when stdout is
  // not a terminal.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The process exits only on a failure status; on success, run returns to its caller.
  if (const int status = start({}); status != 0) std::exit(status);
}

}  // namespace tessivar
