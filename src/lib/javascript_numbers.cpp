#include "lib/javascript_numbers.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace tessivar {
namespace {

using json = nlohmann::json;

bool number_written_alike(const json& number) {
  // Every integer up to this size is a double of its own.
  constexpr std::uint64_t exact = (std::uint64_t{1} << 53) - 1;
  if (number.is_number_unsigned()) return number.get<std::uint64_t>() <= exact;
  if (number.is_number_integer()) {
    const std::int64_t integer = number.get<std::int64_t>();
    return (integer < 0 ? 0 - static_cast<std::uint64_t>(integer)
                        : static_cast<std::uint64_t>(integer)) <= exact;
  }
  const double real = number.get<double>();
  return std::isfinite(real) && (std::abs(real) >= 1e21 || real != std::trunc(real));
}

}  // namespace

bool page_writes_alike(const json& value) {
  // An explicit stack keeps deep nesting off the thread's stack.
  std::vector<const json*> left{&value};
  while (!left.empty()) {
    const json& item = *left.back();
    left.pop_back();
    if (item.is_number() && !number_written_alike(item)) return false;
    if (item.is_structured()) {
      for (const json& inner : item) left.push_back(&inner);
    }
  }
  return true;
}

}  // namespace tessivar
