/*
 * Runs the application's test build in a child shell with a bad option or no display, and checks
 * that each failure exits with status 101 and writes its expected report lines to error output in
 * the given order.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Outcome {
  int status = -1;
  std::string error_output;
};

// Runs the test build of the application with the given options and no display.
Outcome run_harness(const std::string& options) {
  // Redirections apply left to right: error output first joins the pipe, then standard output is
  // dropped, so only error output is captured.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(HARNESS_PATH) +
                              " " + options + " 2>&1 1>/dev/null";
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  std::array<char, 4096> buffer{};
  while (std::size_t read = fread(buffer.data(), 1, buffer.size(), pipe))
    outcome.error_output.append(buffer.data(), read);
  const int status = pclose(pipe);
  // A child ended by a signal gives -1, the same as a failed popen.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

TEST(Startup, EachFailureEndsWithStatus101AndItsReport) {
  const struct {
    const char* options;
    std::vector<std::string> reports;
  } cases[] = {
      {"--context-stack 1152921504606846976", {"unable to create thread with 8MiB stack"}},
      {"--dev-url not-a-url",
       {"thread 'build-context' failed at", "src/lib/context.cpp", "invalid development address",
        "the generated application context failed during its creation\n"}},
      {"--version 0.1", {"invalid version", "failed during its creation\n"}},
      {"", {"error while running the application: cannot open the display"}},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run_harness(c.options);
    EXPECT_EQ(outcome.status, 101) << c.options << "\n" << outcome.error_output;
    // Each report is searched from the end of the previous match, so the reports must appear in
    // order; a 5-byte report found at 10 starts the next search at 15, and a missing one leaves
    // the position unchanged.
    std::size_t from = 0;
    for (const std::string& report : c.reports) {
      const std::size_t at = outcome.error_output.find(report, from);
      EXPECT_NE(at, std::string::npos) << c.options << ": no '" << report << "' in order in\n"
                                       << outcome.error_output;
      if (at != std::string::npos) from = at + report.size();
    }
  }
}

}  // namespace
