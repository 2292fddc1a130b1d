#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

namespace shell {

// Whether the value nests arrays and objects more than `levels` deep; walks without recursion.
bool nests_deeper_than(const nlohmann::json& value, std::size_t levels);

}  // namespace shell
