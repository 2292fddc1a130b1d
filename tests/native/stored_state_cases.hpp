#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "temp_home.hpp"

namespace tessivar::testing {

struct StoredStateCase {
  std::string name;
  std::string stored;
  std::string load;
};

// The cases the page's tests read too: what the page does with each stored state file.
inline std::vector<StoredStateCase> stored_state_cases() {
  const auto table =
      nlohmann::json::parse(read_file(fs::path(SOURCE_DIR) / "tests/cases/stored_states.json"));
  std::vector<StoredStateCase> cases;
  for (const auto& entry : table.at("cases")) {
    cases.push_back({entry.at("name"), entry.at("stored"), entry.at("load")});
  }
  return cases;
}

}  // namespace tessivar::testing
