/*
 * Checks the app context built from the embedded web assets, and those assets themselves.
 * tessivar::inner takes the asset parts and a settings struct with designated fields such as
 * dev_url and version. It returns an expected whose error carries a message and a location. The
 * tests pin the identity, package, window, build, icon and page-script values, and check that a
 * malformed dev URL or version fails. They also recompute the script hashes from the decoded
 * scripts and check the start page and the logo's PNG header.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lib/context.hpp"
#include "lib/web_assets.hpp"

namespace {

shell::AppContext built_context() {
  // Passes the same three parts as EmbeddedAssets, here with no per-page hashes.
  auto context = tessivar::inner({tessivar::web_asset_table(), tessivar::web_script_hashes(), {}});
  EXPECT_TRUE(context) << (context ? "" : context.error().message);
  return std::move(*context);
}

TEST(Context, IdentityPackageAndWindow) {
  const shell::AppContext context = built_context();
  EXPECT_EQ(context.identity.product_name, "TessiVar Orvel");
  EXPECT_EQ(context.identity.version, "0.1.0");
  EXPECT_EQ(context.identity.identifier, "com.zenuko.tessivar");
  EXPECT_EQ(context.package.name, "TessiVar Orvel");
  EXPECT_EQ(context.package.description, "Tessivar Orvel desktop app");
  EXPECT_EQ(context.package.authors, "you");
  EXPECT_EQ(context.package.package_name, "tessivar");
  EXPECT_EQ(context.package.version.major, 0u);
  EXPECT_EQ(context.package.version.minor, 1u);
  EXPECT_EQ(context.package.version.patch, 0u);
  EXPECT_TRUE(context.package.version.pre_release.empty());
  EXPECT_TRUE(context.package.version.build_metadata.empty());

  EXPECT_EQ(context.window.label, "main");
  EXPECT_EQ(context.window.start_page, "index.html");
  EXPECT_EQ(context.window.title, "TessiVar Orvel");
  EXPECT_EQ(context.window.inner_size.width, 1400);
  EXPECT_EQ(context.window.inner_size.height, 900);
  EXPECT_EQ(context.window.devtools, false);
  EXPECT_EQ(context.later_asset_types, std::vector<std::string>{"font/"});
  EXPECT_TRUE(context.window.resizable && context.window.visible && context.window.decorations);
  EXPECT_FALSE(context.window.centered || context.window.fullscreen || context.window.maximized);
  EXPECT_FALSE(context.security.content_security_policy);
  EXPECT_FALSE(context.security.dev_content_security_policy);
}

TEST(Context, BuildSettingsIconsAndScripts) {
  const shell::AppContext context = built_context();
  EXPECT_EQ(context.build.dev_url.scheme, "http");
  EXPECT_EQ(context.build.dev_url.host, "localhost");
  EXPECT_EQ(context.build.dev_url.port, 1420);
  EXPECT_EQ(context.build.dev_url.path, "/");
  EXPECT_EQ(context.build.frontend_dist, "../dist");

  const std::vector<std::string> icons = {"icons/32x32.png", "icons/128x128.png",
                                          "icons/128x128@2x.png", "icons/icon.icns",
                                          "icons/icon.ico"};
  EXPECT_EQ(context.bundle_icons, icons);
  for (const std::string& icon : icons)
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::path(SOURCE_DIR) / "config" / icon))
        << icon;

  EXPECT_EQ(context.default_window_icon.width, 32);
  EXPECT_EQ(context.default_window_icon.height, 32);
  // 32 by 32 pixels at four bytes each gives 4096.
  EXPECT_EQ(context.default_window_icon.rgba.size(), 4096u);

  // The first script carries "__SHELL__", and the next four each mention one shell namespace in
  // the order dialog, fs, http, opener.
  ASSERT_EQ(context.page_scripts.size(), 5u);
  EXPECT_NE(context.page_scripts[0].find("__SHELL__"), std::string_view::npos);
  const char* namespaces[] = {"dialog", "fs", "http", "opener"};
  for (int i = 0; i < 4; ++i)
    EXPECT_NE(context.page_scripts[i + 1].find(std::string("shell.") + namespaces[i]),
              std::string_view::npos)
        << namespaces[i];
}

TEST(Context, InvalidInputsFailWithTheirPlace) {
  // "::" does not parse as a URL. The error's location names the source file that raised it, so a
  // failure reports where it happened.
  auto bad_url = tessivar::inner({}, {.dev_url = "::"});
  ASSERT_FALSE(bad_url);
  EXPECT_NE(bad_url.error().location.find("src/lib/context.cpp:"), std::string::npos);
  // These versions follow semantic-version rules: a leading zero such as "02" or a two-part
  // version is refused, while pre-release and build metadata are accepted.
  EXPECT_FALSE(tessivar::inner({}, {.version = "1.02.3"}));
  EXPECT_FALSE(tessivar::inner({}, {.version = "1.2"}));
  EXPECT_TRUE(tessivar::inner({}, {.version = "1.2.3-beta.1+build.5"}));
}

// Builds the Content-Security-Policy hash source form, the base64 of the SHA-256 digest wrapped as
// 'sha256-...' in single quotes.
std::string sha256_source(const std::string& bytes) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  guint8 digest[32];
  // SHA-256 digests are 32 bytes; length goes in as the buffer size and comes back as the bytes
  // written.
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_checksum_free(checksum);
  gchar* base64 = g_base64_encode(digest, length);
  std::string hash = "'sha256-";
  hash += base64;
  hash += '\'';
  g_free(base64);
  return hash;
}

TEST(EmbeddedInterface, ScriptHashesMatchTheDecodedScripts) {
  const shell::EmbeddedAssets assets{
      tessivar::web_asset_table(), tessivar::web_script_hashes(), {}};
  std::vector<std::string> expected;
  for (const shell::AssetEntry& entry : assets.table) {
    // Only .js and .mjs entries are hashed. Both lists are sorted before comparing, so order does
    // not matter, but any missing or extra hash fails.
    if (!entry.key.ends_with(".js") && !entry.key.ends_with(".mjs")) continue;
    // The key comes from the table, so the lookup itself must succeed; decoded is false only when
    // decoding fails.
    auto decoded = shell::get_asset(assets, entry.key).value();
    ASSERT_TRUE(decoded) << entry.key;
    expected.push_back(sha256_source(*decoded));
  }
  std::vector<std::string> actual(assets.script_hashes.begin(), assets.script_hashes.end());
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  EXPECT_FALSE(actual.empty());
  EXPECT_EQ(actual, expected);
}

TEST(EmbeddedInterface, StartPageAndLogo) {
  const shell::EmbeddedAssets assets{
      tessivar::web_asset_table(), tessivar::web_script_hashes(), {}};
  auto start = shell::serve_asset(assets, "/");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->key, "/index.html");
  EXPECT_NE(start->bytes.find("<title>TessiVar Orvel</title>"), std::string::npos);
  EXPECT_NE(start->bytes.find("<div id=\"root\"></div>"), std::string::npos);
  auto logo = shell::serve_asset(assets, "/tessivar-light.png");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->content_type, "image/png");
  ASSERT_GE(logo->bytes.size(), 24u);
  // Reads a big-endian 32-bit value, as PNG stores it. The IHDR width sits at byte 16, the height
  // at 20, and the colour type at 25, where 6 means RGBA.
  const auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(logo->bytes[at]) << 24) |
           (static_cast<unsigned char>(logo->bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(logo->bytes[at + 2]) << 8) |
           static_cast<unsigned char>(logo->bytes[at + 3]);
  };
  EXPECT_EQ(be32(16), 512);
  EXPECT_EQ(be32(20), 512);
  EXPECT_EQ(logo->bytes[25], 6) << "RGBA";
}

}  // namespace
