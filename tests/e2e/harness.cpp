// The application for tests: the same start-up over the same libraries, with options the shipped
// executable does not take; every record the page hands to its saver is frozen.
//   --automation              driven by WebKitWebDriver
//   --context-stack BYTES     stack of the context thread
//   --dev-url URL             development address handed to the context builder
//   --version TEXT            version text handed to the context builder
//   --script FILE             a page script added after the shell's own (repeatable)
//   --console                 page console messages to standard output
//   --stall-log FILE          appends "<monotonic ms> <gap ms>" for every gap of the main loop
//                             of more than 4 ms between two turns of a 1 ms probe
//   --gpu-device-dir DIR      where to look for a GPU render node in place of /dev/dri
//   --offline                 every network request of the page fails
//   --dialog-answer OP=JSON   answers every dialog OP ("open", "save", "confirm", ...) with the
//                             JSON value (repeatable); a dialog with no answer gives null
//   --dialog-answer-file OP=FILE  answers dialog OP with the JSON that FILE holds at that moment
//   --dialog-log FILE         appends each answered dialog as one JSON line {operation, args}
//                             (the question whether to close anyway is the operation "close",
//                             its args {message}; true closes)
//   --context-menu-log FILE   appends the items of each context menu shown, one JSON list a line
//   --http-proxy URL          every HTTP client request goes through this proxy
//   --http-ca FILE            the HTTP client trusts only the certificate authorities in FILE
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "lib/run.hpp"

namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// OP=VALUE, split at the first "="; nothing when there is no "=".
std::optional<std::pair<std::string, std::string>> operation_and_value(const std::string& option) {
  const auto equals = option.find('=');
  if (equals == std::string::npos) return std::nullopt;
  return std::pair(option.substr(0, equals), option.substr(equals + 1));
}

struct DialogAnswers {
  std::map<std::string, nlohmann::json, std::less<>> fixed;
  std::map<std::string, std::string, std::less<>> from_file;
  std::string log_path;

  nlohmann::json answer(std::string_view operation, const nlohmann::json& args) const {
    if (!log_path.empty()) {
      std::ofstream log(log_path, std::ios::app);
      log << nlohmann::json{{"operation", operation}, {"args", args}}.dump() << "\n";
    }
    if (const auto file = from_file.find(operation); file != from_file.end())
      return nlohmann::json::parse(read_text(file->second), nullptr, false);
    const auto found = fixed.find(operation);
    return found == fixed.end() ? nlohmann::json() : found->second;
  }
};

// A high-priority probe that runs every millisecond while the main loop turns; a late run is a
// stall of the loop.
struct StallProbe {
  std::FILE* log;
  gint64 last;
};

gboolean probe_stall(gpointer data) {
  auto& probe = *static_cast<StallProbe*>(data);
  const gint64 now = g_get_monotonic_time();
  if (now - probe.last > 4000) {
    std::fprintf(probe.log, "%.3f %.3f\n", now / 1000.0, (now - probe.last) / 1000.0);
    std::fflush(probe.log);
  }
  probe.last = now;
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  tessivar::StartupOptions options;
  std::string dev_url, version;
  DialogAnswers dialogs;
  bool answer_dialogs = false;
  // Every record handed to the page's saver is frozen, so a change made to one in place throws.
  options.run.extra_page_scripts.push_back("globalThis.__freezeSavedRecords = true;");
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool has_value = i + 1 < argc;
    if (flag == "--automation") {
      options.run.automation = true;
    } else if (flag == "--stall-log" && has_value) {
      std::FILE* log = std::fopen(argv[++i], "a");
      if (!log) {
        std::cerr << "tessivar-harness: cannot open " << argv[i] << "\n";
        return 2;
      }
      g_timeout_add_full(G_PRIORITY_HIGH, 1, probe_stall,
                         new StallProbe{log, g_get_monotonic_time()}, nullptr);
    } else if (flag == "--console") {
      options.run.console_to_stdout = true;
    } else if (flag == "--offline") {
      options.run.offline = true;
    } else if (flag == "--gpu-device-dir" && has_value) {
      options.run.gpu_device_dir = argv[++i];
    } else if (flag == "--context-stack" && has_value) {
      options.context_stack = std::strtoull(argv[++i], nullptr, 10);
    } else if (flag == "--dev-url" && has_value) {
      dev_url = argv[++i];
      options.context_inputs.dev_url = dev_url;
    } else if (flag == "--version" && has_value) {
      version = argv[++i];
      options.context_inputs.version = version;
    } else if (flag == "--script" && has_value) {
      options.run.extra_page_scripts.push_back(read_text(argv[++i]));
    } else if (flag == "--http-proxy" && has_value) {
      options.http.proxy_url = argv[++i];
    } else if (flag == "--http-ca" && has_value) {
      options.http.ca_file = argv[++i];
    } else if ((flag == "--dialog-answer" || flag == "--dialog-answer-file") && has_value) {
      const auto option = operation_and_value(argv[++i]);
      const auto value = option && flag == "--dialog-answer"
                             ? nlohmann::json::parse(option->second, nullptr, false)
                             : nlohmann::json();
      if (!option || value.is_discarded()) {
        std::cerr << "tessivar-harness: " << flag
                  << " takes OP=" << (flag == "--dialog-answer" ? "JSON" : "FILE") << "\n";
        return 2;
      }
      if (flag == "--dialog-answer")
        dialogs.fixed[option->first] = value;
      else
        dialogs.from_file[option->first] = option->second;
      answer_dialogs = true;
    } else if (flag == "--context-menu-log" && has_value) {
      options.run.context_menu_shown = [path = std::string(argv[++i])](const auto& items) {
        std::ofstream(path, std::ios::app) << nlohmann::json(items).dump() << "\n";
      };
    } else if (flag == "--dialog-log" && has_value) {
      dialogs.log_path = argv[++i];
      answer_dialogs = true;
    } else {
      std::cerr << "tessivar-harness: unknown option " << flag << "\n";
      return 2;
    }
  }
  if (answer_dialogs) {
    options.dialog.answer = [&dialogs](std::string_view operation, const nlohmann::json& args) {
      return dialogs.answer(operation, args);
    };
    options.run.answer_close = [&dialogs](const std::string& message) {
      const nlohmann::json given = dialogs.answer("close", {{"message", message}});
      return given.is_boolean() && given.get<bool>();
    };
  }
  return tessivar::start(options);
}
