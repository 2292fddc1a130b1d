/*
 * Measures nesting depth with an explicit stack of open containers and their next-child iterators,
 * instead of recursion.
 */
#include "shell/json_depth.hpp"

#include <vector>

namespace shell {

bool nests_deeper_than(const nlohmann::json& value, std::size_t levels) {
  struct Level {
    const nlohmann::json* container;
    nlohmann::json::const_iterator next;
  };
  std::vector<Level> open;
  if (value.is_structured()) open.push_back({&value, value.cbegin()});
  while (!open.empty()) {
    // The size counts open containers: [1] gives 1, so it is too deep only for levels 0, while a
    // scalar pushes nothing and never is.
    if (open.size() > levels) return true;
    Level& top = open.back();
    if (top.next == top.container->cend()) {
      open.pop_back();
      continue;
    }
    const nlohmann::json& item = *top.next++;
    if (item.is_structured()) open.push_back({&item, item.cbegin()});
  }
  return false;
}

}  // namespace shell
