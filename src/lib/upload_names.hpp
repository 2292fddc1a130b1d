#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessivar {

// The last component of a name read as a path with "/" as its only separator: trailing
// separators and "." components are passed over; none for "", separators only, "." or a name
// ending in "..".
std::optional<std::string_view> last_path_component(std::string_view name);

// Every character that is not an ASCII letter, an ASCII digit, "-" or "." becomes one "_"
// (a non-ASCII character of any length included); an empty result becomes "document.bin".
std::string filter_upload_name(std::string_view name);

// The stored name with a stamp: stem ("file" when empty), "_", stamp, then "." and the extension
// when the name has one (the part after its last "." unless that "." comes first).
std::string stamped_upload_name(std::string_view name, std::string_view stamp);

// The uploads folder joined with the name stamped with `milliseconds`. A retry (1, 2, ...) adds
// "_<retry>" to the stamp, for when that stamped name is taken too.
std::filesystem::path unique_upload_path(const std::filesystem::path& uploads,
                                         std::string_view name, std::uint64_t milliseconds,
                                         unsigned retry = 0);

}  // namespace tessivar
