// The application for tests: the same start-up over the same libraries, with options the shipped
// executable does not take.
//   --automation              driven by WebKitWebDriver
//   --context-stack BYTES     stack of the context thread
//   --dev-url URL             development address handed to the context builder
//   --version TEXT            version text handed to the context builder
//   --script FILE             a page script added after the shell's own (repeatable)
//   --console                 page console messages to standard output
//   --gpu-device-dir DIR      where to look for a GPU render node in place of /dev/dri
//   --dialog-answer OP=JSON   answers every dialog OP ("open", "save", "confirm", ...) with the
//                             JSON value (repeatable); a dialog with no answer gives null
//   --http-proxy URL          every HTTP client request goes through this proxy
//   --http-ca FILE            the HTTP client trusts only the certificate authorities in FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "lib/run.hpp"

namespace {

std::string read_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  tessivar::StartupOptions options;
  std::string dev_url, version;
  std::map<std::string, nlohmann::json, std::less<>> dialog_answers;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool has_value = i + 1 < argc;
    if (flag == "--automation") {
      options.run.automation = true;
    } else if (flag == "--console") {
      options.run.console_to_stdout = true;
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
    } else if (flag == "--dialog-answer" && has_value) {
      const std::string answer = argv[++i];
      const auto equals = answer.find('=');
      const auto value = nlohmann::json::parse(answer.substr(equals + 1), nullptr, false);
      if (equals == std::string::npos || value.is_discarded()) {
        std::cerr << "tessivar-harness: --dialog-answer takes OP=JSON\n";
        return 2;
      }
      dialog_answers[answer.substr(0, equals)] = value;
      options.dialog.answer = [&dialog_answers](std::string_view operation, const nlohmann::json&) {
        const auto found = dialog_answers.find(operation);
        return found == dialog_answers.end() ? nlohmann::json() : found->second;
      };
    } else {
      std::cerr << "tessivar-harness: unknown option " << flag << "\n";
      return 2;
    }
  }
  return tessivar::start(options);
}
