// The store's commands for tests written in another language, in a temporary HOME removed at the
// end of the input. Each line of standard input is one JSON object, answered by one line:
//   {"command": NAME, "args": ARGS, "page": PAGE, "failWrite": BOOL}
//       runs the command as the page load PAGE sent it (none when absent); with failWrite, every
//       write fails part-way, as on a full disk. Answers {"value": V} or {"error": TEXT}, with
//       "file": the state file's text, null when there is none.
//   {"pretty": VALUE}
//       answers {"text": the stored form of VALUE, as a whole save writes it}.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "file_size_limit.hpp"
#include "lib/command_bridge.hpp"
#include "lib/pretty_json.hpp"
#include "reply_value.hpp"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

json file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

json run(const json& request, const fs::path& state_file) {
  if (request.contains("pretty")) return {{"text", tessivar::pretty_json(request["pretty"])}};
  const std::string page = request.value("page", "");
  const auto reply = [&] {
    std::optional<tessivar::testing::FileSizeLimit> full;
    if (request.value("failWrite", false)) full.emplace(16);
    return tessivar::dispatch_command(request.at("command").get<std::string>(),
                                      shell::CommandArgs(request.at("args")), page);
  }();
  json answer = {{"file", file_text(state_file)}};
  const auto value = value_of(reply.value_or(std::unexpected("not a command")));
  if (value)
    answer["value"] = *value;
  else
    answer["error"] = value.error();
  return answer;
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "tessivar-store-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path home = pattern;
  ::setenv("HOME", home.c_str(), 1);
  const fs::path state_file = home / "Library/Application Support/tessivar/tessivar_state.json";
  for (std::string line; std::getline(std::cin, line);) {
    std::cout
        << run(json::parse(line), state_file).dump(-1, ' ', false, json::error_handler_t::replace)
        << std::endl;
  }
  std::error_code ignored;
  fs::remove_all(home, ignored);
  return 0;
}
