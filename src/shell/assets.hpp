#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One embedded file: its key below the site root ("/index.html") and one Brotli stream.
struct AssetEntry {
  std::string_view key;
  std::span<const std::uint8_t> stored;
};

// The compiled-in files and their script hashes; the data the spans point to must outlive it.
struct EmbeddedAssets {
  std::span<const AssetEntry> table;
  std::span<const std::string_view> script_hashes;
  std::map<std::string, std::vector<std::string>> page_hashes;
};

struct ServedAsset {
  std::string key;
  std::string content_type;
  std::string bytes;
};

// Decodes the file with this key; nullopt when no entry has it, an error when its stream is
// corrupt.
std::optional<std::expected<std::string, std::string>> get_asset(const EmbeddedAssets& assets,
                                                                 std::string_view key);
std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> list_assets(
    const EmbeddedAssets& assets);
std::vector<std::string> script_hashes_for(const EmbeddedAssets& assets, std::string_view page_key);

// Resolves a request path as the asset scheme does (trailing "/", percent-decoding, fall-backs).
std::optional<std::string> resolve_asset_key(const EmbeddedAssets& assets,
                                             std::string_view request_path);
std::expected<ServedAsset, std::string> serve_asset(const EmbeddedAssets& assets,
                                                    std::string_view request_path);
std::string content_type_for(std::string_view key);

std::expected<std::string, std::string> brotli_decode(std::span<const std::uint8_t> stored);

}  // namespace shell
