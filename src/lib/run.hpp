#pragma once

#include <cstddef>

#include "lib/context.hpp"
#include "shell/builder.hpp"
#include "shell/plugins/plugins.hpp"

namespace tessivar {

inline constexpr int startup_failure_status = 101;
inline constexpr std::size_t context_thread_stack = 8 * 1024 * 1024;

// What the test build may change about start-up; the application uses the defaults.
struct StartupOptions {
  shell::RunOptions run;
  std::size_t context_stack = context_thread_stack;
  ContextInputs context_inputs;
  shell::plugins::DialogOptions dialog;  // a test build answers the dialogs itself
  shell::plugins::HttpOptions http;      // a test build reaches its own stand-in services
};

// Starts the application and runs it until its window closes; returns the exit status.
int start(const StartupOptions& options);

// The application's start-up: start() with the defaults; a failure ends the process with 101.
void run();

}  // namespace tessivar
