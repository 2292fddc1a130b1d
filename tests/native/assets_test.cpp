/*
 * Checks the embedded asset lookup against a fixture table of Brotli-compressed entries, plus one
 * entry whose bytes do not decode. The tests cover how request paths resolve to table keys, and
 * that serving returns decoded bytes with a content type. They also check that a bad entry fails
 * only its own request and that an unknown path has no fallback when /index.html is absent. A last
 * test checks how a page's own script hashes are added to the shared list.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/assets.hpp"

namespace {

std::vector<std::uint8_t> brotli(const std::string& text) {
  // The buffer is sized to the encoder's worst case plus slack; size goes in as the capacity and
  // comes back as the written length, and resize trims to that.
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                        text.size(), reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                        out.data());
  out.resize(size);
  return out;
}

class AssetServing : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> index = brotli("<!doctype html><title>start</title>");
  std::vector<std::uint8_t> script = brotli("export default 1;");
  std::vector<std::uint8_t> style = brotli("body{}");
  std::vector<std::uint8_t> logo = brotli("\x89PNG");
  std::vector<std::uint8_t> about = brotli("<p>about</p>");
  std::vector<std::uint8_t> docs = brotli("<p>docs</p>");
  std::vector<std::uint8_t> spaced = brotli("spaced");
  // These bytes do not decode as Brotli, so serving /broken.js must fail without affecting other
  // entries.
  std::vector<std::uint8_t> corrupt = {0x1b, 0x4a, 0x00, 0xff, 0x01, 0x02};
  // Declared after the byte vectors, so C++ member order has them built before the table is
  // initialized from them.
  std::vector<shell::AssetEntry> table = {
      {"/index.html", index},         {"/assets/main-AB12cd34.js", script},
      {"/assets/index-X.css", style}, {"/tessivar-light.png", logo},
      {"/about.html", about},         {"/docs/index.html", docs},
      {"/a b.txt", spaced},           {"/broken.js", corrupt}};
  std::vector<std::string_view> hashes = {"'sha256-abc='"};
  // Starts with no per-page hashes; ScriptHashesAddThePagesOwn adds one through page_hashes.
  shell::EmbeddedAssets assets{table, hashes, {}};
};

TEST_F(AssetServing, ResolvesRequestPathsToKeys) {
  // Both empty and "/" give the start page, and a trailing slash is dropped. Percent escapes are
  // decoded before lookup, so "/%61ssets" reaches "/assets". A name without an extension finds its
  // ".html" file or its "/index.html". Unknown paths, undecodable escapes and a name differing
  // only in case all end at /index.html.
  const struct {
    const char* path;
    const char* key;
  } cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/main-AB12cd34.js", "/assets/main-AB12cd34.js"},
      {"/assets/main-AB12cd34.js/", "/assets/main-AB12cd34.js"},
      {"/%61ssets/main-AB12cd34.js", "/assets/main-AB12cd34.js"},
      {"/a%20b.txt", "/a b.txt"},
      {"/about", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/notes/42", "/index.html"},
      {"/%ff%fe", "/index.html"},
      {"/Index.html", "/index.html"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shell::resolve_asset_key(assets, c.path), c.key) << "path " << c.path;
}

TEST_F(AssetServing, ServesDecodedBytesWithTheirContentType) {
  const struct {
    const char* path;
    const char* type;
    const char* body;
  } cases[] = {
      {"/", "text/html", "<!doctype html><title>start</title>"},
      {"/assets/main-AB12cd34.js", "text/javascript", "export default 1;"},
      {"/assets/index-X.css", "text/css", "body{}"},
      {"/tessivar-light.png", "image/png", "\x89PNG"},
  };
  for (const auto& c : cases) {
    auto served = shell::serve_asset(assets, c.path);
    ASSERT_TRUE(served) << served.error();
    EXPECT_EQ(served->content_type, c.type);
    EXPECT_EQ(served->bytes, c.body);
  }
}

TEST_F(AssetServing, CorruptStreamFailsOnlyItsOwnRequest) {
  // A decoding failure is reported as an error for that path only; the next request on the same
  // assets still succeeds.
  EXPECT_FALSE(shell::serve_asset(assets, "/broken.js"));
  EXPECT_TRUE(shell::serve_asset(assets, "/index.html"));
}

// With no /index.html in the table, an unknown path has nothing to fall back to, so both
// serve_asset and get_asset find nothing.
TEST_F(AssetServing, NoFallbackWithoutAStartPage) {
  std::vector<shell::AssetEntry> bare = {{"/assets/main-AB12cd34.js", script}};
  shell::EmbeddedAssets without_index{bare, {}, {}};
  EXPECT_FALSE(shell::serve_asset(without_index, "/missing"));
  EXPECT_FALSE(shell::get_asset(without_index, "/missing").has_value());
}

TEST_F(AssetServing, ScriptHashesAddThePagesOwn) {
  // A page's own hashes come after the shared list; a page with no entry, such as /about.html,
  // gets the shared list alone.
  assets.page_hashes["/index.html"] = {"'sha256-own='"};
  EXPECT_EQ(shell::script_hashes_for(assets, "/index.html"),
            (std::vector<std::string>{"'sha256-abc='", "'sha256-own='"}));
  EXPECT_EQ(shell::script_hashes_for(assets, "/about.html"),
            (std::vector<std::string>{"'sha256-abc='"}));
  // The listing has one entry per table row, including the one that cannot be decoded.
  EXPECT_EQ(shell::list_assets(assets).size(), table.size());
}

}  // namespace
