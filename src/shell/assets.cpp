/*
 * Serves compiled-in files that are stored as Brotli streams. resolve_asset_key turns a request
 * path into a table key through percent-decoding and fall-backs. get_asset finds the entry by
 * linear search and decompresses it whole, and content_type_for picks a type from the key's
 * extension. Nothing decoded is cached, so each serve_asset call decodes again. list_assets and
 * script_hashes_for read the same table and hash lists without changing them.
 */
#include "shell/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

#include "common/hex_digit.hpp"
#include "common/utf8.hpp"

namespace shell {
namespace {

// A "%" followed by two hex digits becomes one byte; any other "%" stays as it is. The test i + 2
// < size ensures both digits exist. Example: "a%20b" gives "a b", while "%zz" is kept. The bytes
// are then passed through common::utf8_lossy before being used as a key.
std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = common::hex_digit_value(text[i + 1]);
      const int low = common::hex_digit_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  return common::utf8_lossy(bytes);
}

// Returns the first entry whose key matches exactly, or nullptr when there is none.
const AssetEntry* find_entry(const EmbeddedAssets& assets, std::string_view key) {
  const auto found = std::find_if(assets.table.begin(), assets.table.end(),
                                  [&](const AssetEntry& entry) { return entry.key == key; });
  return found == assets.table.end() ? nullptr : &*found;
}

bool ends_with(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

}  // namespace

// The whole input is handed over at the start. So NEEDS_MORE_INPUT can only mean the stream is
// truncated, and NEEDS_MORE_OUTPUT only means the call must be repeated. With no output buffer
// passed, every decoded byte comes out through BrotliDecoderTakeOutput. The unique_ptr destroys
// the decoder on every return.
std::expected<std::string, std::string> brotli_decode(std::span<const std::uint8_t> stored) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  if (!decoder) return std::unexpected("could not create a Brotli decoder");
  std::string out;
  std::size_t available_in = stored.size();
  const std::uint8_t* next_in = stored.data();
  for (;;) {
    std::size_t available_out = 0;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, nullptr, nullptr);
    std::size_t size = 0;
    const std::uint8_t* chunk = BrotliDecoderTakeOutput(decoder.get(), &size);
    out.append(reinterpret_cast<const char*>(chunk), size);
    // All pending output is drained before the result is inspected, so nothing decoded in this
    // round is lost.
    while (BrotliDecoderHasMoreOutput(decoder.get())) {
      chunk = BrotliDecoderTakeOutput(decoder.get(), &size);
      out.append(reinterpret_cast<const char*>(chunk), size);
    }
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      // A complete stream followed by extra bytes counts as an error, not a success.
      if (available_in != 0) return std::unexpected("trailing bytes after the Brotli stream");
      return out;
    }
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT)
      return std::unexpected("truncated Brotli stream");
    return std::unexpected(std::string("corrupt Brotli stream: ") +
                           BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
  }
}

// nullopt means no entry has this key. A present value that holds an error means the entry exists
// but does not decode.
std::optional<std::expected<std::string, std::string>> get_asset(const EmbeddedAssets& assets,
                                                                 std::string_view key) {
  const AssetEntry* entry = find_entry(assets, key);
  if (!entry) return std::nullopt;
  return brotli_decode(entry->stored);
}

std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> list_assets(
    const EmbeddedAssets& assets) {
  std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> entries;
  for (const AssetEntry& entry : assets.table) entries.emplace_back(entry.key, entry.stored);
  return entries;
}

// The hashes shared by all pages come first, followed by the page's own. A page with no entry in
// page_hashes gets only the shared ones.
std::vector<std::string> script_hashes_for(const EmbeddedAssets& assets,
                                           std::string_view page_key) {
  std::vector<std::string> hashes(assets.script_hashes.begin(), assets.script_hashes.end());
  if (const auto page = assets.page_hashes.find(std::string(page_key));
      page != assets.page_hashes.end())
    hashes.insert(hashes.end(), page->second.begin(), page->second.end());
  return hashes;
}

// Only one trailing "/" is removed. Example: "/docs/" becomes "docs", and "/docs", "/docs.html",
// "/docs/index.html" and "/index.html" are then tried in that order. Any path with no match falls
// back to "/index.html" when that entry exists. A bare "/" becomes "index.html" and matches first.
// Keys are only compared with table entries and are never opened as files.
std::optional<std::string> resolve_asset_key(const EmbeddedAssets& assets,
                                             std::string_view request_path) {
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  std::string path = percent_decode(request_path);
  if (path.starts_with('/')) path.erase(0, 1);
  if (path.empty()) path = "index.html";
  const std::string candidates[] = {"/" + path, "/" + path + ".html", "/" + path + "/index.html",
                                    "/index.html"};
  for (const std::string& key : candidates)
    if (find_entry(assets, key)) return key;
  return std::nullopt;
}

// Suffixes are compared case-sensitively, so ".HTML" falls through to application/octet-stream.
std::string content_type_for(std::string_view key) {
  if (ends_with(key, ".html")) return "text/html";
  if (ends_with(key, ".js") || ends_with(key, ".mjs")) return "text/javascript";
  if (ends_with(key, ".css")) return "text/css";
  if (ends_with(key, ".png")) return "image/png";
  if (ends_with(key, ".svg")) return "image/svg+xml";
  if (ends_with(key, ".json")) return "application/json";
  if (ends_with(key, ".woff2")) return "font/woff2";
  return "application/octet-stream";
}

std::expected<ServedAsset, std::string> serve_asset(const EmbeddedAssets& assets,
                                                    std::string_view request_path) {
  const std::optional<std::string> key = resolve_asset_key(assets, request_path);
  if (!key) return std::unexpected("no asset for " + std::string(request_path));
  // value() cannot fail here, because resolve_asset_key returns only keys that find_entry has
  // found.
  auto decoded = get_asset(assets, *key).value();
  if (!decoded) return std::unexpected("asset " + *key + ": " + decoded.error());
  return ServedAsset{*key, content_type_for(*key), std::move(*decoded)};
}

}  // namespace shell
