/*
 * Parses semantic version strings and absolute URLs into structured values, returning the first
 * problem found as a message. A version is taken apart from the right: build metadata after '+',
 * then the pre-release after '-', then three dot-separated numbers checked by version_number. A
 * URL gets a lowercased scheme, and its authority is split into host and optional port after any
 * user part is dropped.
 */
#include "shell/parse.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace shell {
namespace {

// from_chars must consume the whole part, so an empty part, a sign or an overflow of unsigned long
// fails. For example "07" parses as 7 but is refused for its leading zero, while "0" alone passes.
std::expected<unsigned long, std::string> version_number(std::string_view part,
                                                         std::string_view name) {
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (part.empty() || error != std::errc() || end != part.data() + part.size())
    return std::unexpected("invalid " + std::string(name) + " version number '" +
                           std::string(part) + "'");
  if (part.size() > 1 && part[0] == '0')
    return std::unexpected("leading zero in the " + std::string(name) + " version number");
  return value;
}

bool valid_identifiers(std::string_view text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  // Looping while start <= size gives a trailing dot an empty last part, so "rc.1." fails, as does
  // "a..b". After the last part, end is size and start becomes size + 1, which ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('.', start), text.size());
    const std::string_view part = text.substr(start, end - start);
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        }))
      return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  // '+' is cut off before '-' is looked for, so "1.0.0+build-5" keeps "build-5" as metadata
  // instead of starting a pre-release there.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    version.build_metadata = text.substr(plus + 1);
    if (!valid_identifiers(version.build_metadata))
      return std::unexpected("invalid build metadata");
    text = text.substr(0, plus);
  }
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    version.pre_release = text.substr(dash + 1);
    if (!valid_identifiers(version.pre_release)) return std::unexpected("invalid pre-release");
    text = text.substr(0, dash);
  }
  const auto first = text.find('.');
  const auto second = first == std::string_view::npos ? first : text.find('.', first + 1);
  if (second == std::string_view::npos)
    return std::unexpected("expected MAJOR.MINOR.PATCH in '" + std::string(text) + "'");
  const auto major = version_number(text.substr(0, first), "major");
  const auto minor = version_number(text.substr(first + 1, second - first - 1), "minor");
  const auto patch = version_number(text.substr(second + 1), "patch");
  // All three numbers are parsed first; errors are reported in the order major, minor, patch.
  if (!major) return std::unexpected(major.error());
  if (!minor) return std::unexpected(minor.error());
  if (!patch) return std::unexpected(patch.error());
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::expected<Url, std::string> parse_url(std::string_view text) {
  const auto colon = text.find(':');
  // The text must start with a letter and have a colon after it, so "/path" and ":x" both fail.
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(text[0])))
    return std::unexpected("relative URL without a base");
  Url url;
  url.scheme = text.substr(0, colon);
  for (char& c : url.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = text.substr(colon + 1);
  // Without "//", http and https are refused, while a scheme such as "mailto:x" keeps the rest as
  // its path and has no host.
  if (!rest.starts_with("//")) {
    if (url.scheme == "http" || url.scheme == "https") return std::unexpected("empty host");
    url.path = rest;
    return url;
  }
  rest.remove_prefix(2);
  const auto path_at = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, path_at);
  url.path = path_at < rest.size() ? std::string(rest.substr(path_at)) : "/";
  // rfind keeps only what follows the last '@', so "user@host" leaves "host".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  // An authority containing ']' is never split on ':', so "[::1]:8080" stays whole as the host.
  if (const auto port_at = authority.rfind(':');
      port_at != std::string_view::npos && authority.find(']') == std::string_view::npos) {
    const std::string_view port = authority.substr(port_at + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // A colon with nothing after it, as in "host:", is accepted and sets no port. "host:99999" is
    // refused.
    if (!port.empty() &&
        (error != std::errc() || end != port.data() + port.size() || value > 65535))
      return std::unexpected("invalid port number");
    if (!port.empty()) url.port = value;
    authority = authority.substr(0, port_at);
  }
  if (authority.empty()) return std::unexpected("empty host");
  url.host = authority;
  return url;
}

}  // namespace shell
