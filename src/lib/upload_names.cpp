/*
 * Turns a name sent with an upload into the name it is stored under. last_path_component picks the
 * final component. filter_upload_name reduces it to ASCII letters, digits, "-" and "." and maps
 * anything else to "_". stamped_upload_name and unique_upload_path then add a millisecond stamp
 * and an optional retry count before the extension.
 */
#include "lib/upload_names.hpp"

#include <algorithm>

#include "common/utf8.hpp"

namespace tessivar {
namespace {

bool is_kept_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

}  // namespace

// Traces: "a/b/./" yields "b", "../x" yields "x", and "x/.." yields nothing. A ".." is refused
// only when it is the last component.
std::optional<std::string_view> last_path_component(std::string_view name) {
  std::optional<std::string_view> last;
  while (!name.empty()) {
    const auto slash = name.find('/');
    const auto component = name.substr(0, slash);
    if (!component.empty() && component != ".") last = component;
    if (slash == std::string_view::npos) break;
    name.remove_prefix(slash + 1);
  }
  if (last == "..") return std::nullopt;
  return last;
}

std::string filter_upload_name(std::string_view name) {
  std::string filtered;
  filtered.reserve(name.size());
  while (!name.empty()) {
    // A sequence length of 0 is taken as 1, so the loop always advances and a stray byte becomes
    // one "_".
    const std::size_t length = std::max<std::size_t>(common::utf8_sequence_length(name), 1);
    filtered += length == 1 && is_kept_character(name[0]) ? name[0] : '_';
    name.remove_prefix(length);
  }
  return filtered.empty() ? "document.bin" : filtered;
}

// With stamp "42": "report.pdf" gives "report_42.pdf", "a.b.c" gives "a.b_42.c", and ".bashrc" has
// its dot first, so it gives ".bashrc_42".
std::string stamped_upload_name(std::string_view name, std::string_view stamp) {
  const auto dot = name.rfind('.');
  const bool has_extension = dot != std::string_view::npos && dot != 0;
  std::string stamped(has_extension ? name.substr(0, dot) : name);
  if (stamped.empty()) stamped = "file";
  stamped.append("_").append(stamp);
  if (has_extension) stamped.append(name.substr(dot));
  return stamped;
}

std::filesystem::path unique_upload_path(const std::filesystem::path& uploads,
                                         std::string_view name, std::uint64_t milliseconds,
                                         unsigned retry) {
  std::string stamp = std::to_string(milliseconds);
  // With retry 2 and milliseconds 42 the stamp is "42_2", so "report.pdf" becomes
  // "report_42_2.pdf".
  if (retry > 0) stamp.append("_").append(std::to_string(retry));
  return uploads / stamped_upload_name(name, stamp);
}

}  // namespace tessivar
