#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "shell/context.hpp"

namespace shell {

// "MAJOR.MINOR.PATCH[-PRE][+BUILD]" with no leading zeros in the numbers.
std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);

// An absolute URL with a scheme and, for http and https, a host.
std::expected<Url, std::string> parse_url(std::string_view text);

}  // namespace shell
