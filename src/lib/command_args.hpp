#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command.hpp"

namespace tessivar {

// Reads one argument of a command by its key. A missing or ill-typed argument, or arguments
// not sent as JSON, give the invalid-arguments text:
//   Invalid argument "<key>" for command "<command>": <what the reader found>
struct ArgumentReader {
  const shell::CommandArgs& args;
  std::string_view command;

  // Any JSON value; points into the arguments, which must outlive it.
  std::expected<const nlohmann::json*, std::string> any(std::string_view key) const;
  std::expected<std::string, std::string> text(std::string_view key) const;
  // An object whose values are all texts; points into the arguments.
  std::expected<const nlohmann::json*, std::string> text_map(std::string_view key) const;
  std::expected<std::vector<std::string>, std::string> text_list(std::string_view key) const;
  // A whole number, zero or more.
  std::expected<std::uint64_t, std::string> count(std::string_view key) const;
  // The same where the key is present; nullopt where it is missing.
  std::expected<std::optional<std::uint64_t>, std::string> optional_count(
      std::string_view key) const;

  std::string refusal(std::string_view key, std::string_view description) const;
};

}  // namespace tessivar
