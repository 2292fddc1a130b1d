#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lib/permission_table.hpp"
#include "lib/run.hpp"
#include "shell/permission_data.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const shell::PermissionTable& table() {
  static const shell::PermissionTable resolved =
      shell::load_permission_table(tessivar::resolved_permissions).value();
  return resolved;
}

TEST(ResolvedPermissionTable, AllowsOnlyTheCapabilityCommandsAndLeavesAppCommandsUnchecked) {
  EXPECT_TRUE(table().allowed.contains("window.start_dragging"));
  EXPECT_TRUE(table().allowed.contains("window.toggle_maximize"));
  EXPECT_FALSE(table().allowed.contains("fs.size"));
  EXPECT_FALSE(table().check_application_commands);
}

TEST(ResolvedPermissionTable, GrantsFileSystemOperationsFromEachFolderPermission) {
  for (const char* command :
       {"fs.read_dir", "fs.read_file", "fs.read_text_file", "fs.read_text_file_lines",
        "fs.read_text_file_lines_next", "fs.exists", "fs.mkdir"})
    EXPECT_EQ(table().allowed.at(command).size(), 3u) << command;
  for (const char* command :
       {"fs.open", "fs.read", "fs.seek", "fs.stat", "fs.lstat", "fs.fstat", "fs.watch",
        "fs.unwatch", "fs.create", "fs.copy_file", "fs.remove", "fs.rename", "fs.truncate",
        "fs.ftruncate", "fs.write", "fs.write_file", "fs.write_text_file"})
    EXPECT_EQ(table().allowed.at(command).size(), 2u) << command;
}

TEST(ResolvedPermissionTable, EveryGrantIsForLocalPagesOfTheMainWindow) {
  for (const auto* grants : {&table().allowed, &table().denied})
    for (const auto& [command, list] : *grants)
      for (const shell::Grant& grant : list) {
        EXPECT_TRUE(grant.local_pages) << command;
        ASSERT_EQ(grant.window_patterns.size(), 1u) << command;
        EXPECT_EQ(grant.window_patterns[0].text(), "main") << command;
        EXPECT_TRUE(grant.webview_patterns.empty()) << command;
      }
  ASSERT_EQ(table().denied.size(), 1u);
  EXPECT_EQ(table().denied.begin()->first, "webview.toggle_devtools");
  EXPECT_EQ(table().denied.begin()->second.size(), 1u);
}

TEST(ResolvedPermissionTable, NumbersTheCommandScopesInCapabilityOrder) {
  const std::map<std::string, int> scoped = {
      {"http.fetch", 1},           {"http.fetch_cancel", 2},      {"http.fetch_send", 3},
      {"http.fetch_read_body", 4}, {"http.fetch_cancel_body", 5}, {"opener.open_path", 6}};
  for (const auto& [command, grants] : table().allowed) {
    const auto expected = scoped.find(command);
    for (const shell::Grant& grant : grants)
      EXPECT_EQ(grant.command_scope.value_or(0), expected == scoped.end() ? 0 : expected->second)
          << command;
  }
  ASSERT_EQ(table().command_scopes.size(), 6u);
  for (int number = 1; number <= 5; ++number)
    EXPECT_THAT(table().command_scopes.at(number).allow,
                ElementsAre("https://caselaw.tessivar.app/*", "https://eur-lex.europa.eu/*"));
  EXPECT_THAT(table().command_scopes.at(6).allow,
              ElementsAre(nlohmann::json{
                  {"path", "$HOME/Library/Application Support/tessivar/uploads/**"}}));
  for (const auto& [number, scope] : table().command_scopes) EXPECT_TRUE(scope.deny.empty());
}

TEST(ResolvedPermissionTable, HoldsTheTwoGlobalScopesInOrder) {
  const auto path = [](const char* p) { return nlohmann::json{{"path", p}}; };
  const auto url = [](const char* u) { return nlohmann::json{{"url", u}}; };
  ASSERT_EQ(table().global_scopes.size(), 2u);
  EXPECT_THAT(table().global_scopes.at("fs").allow,
              ElementsAre(path("$APPLOCALDATA"), path("$APPLOCALDATA/**"), path("$APPLOCALDATA"),
                          path("$APPLOCALDATA/**"), path("$HOME"), path("$HOME/**"), path("$HOME"),
                          path("$HOME/**")));
  EXPECT_THAT(table().global_scopes.at("opener").allow,
              ElementsAre(url("mailto:*"), url("tel:*"), url("http://*"), url("https://*")));
}

TEST(ResolvedPermissionTable, NamesNoApplicationCommand) {
  for (const char* command :
       {"get_tessivar_state", "save_tessivar_state", "import_document", "read_local_pdf_base64"}) {
    EXPECT_FALSE(table().allowed.contains(command));
    EXPECT_FALSE(table().denied.contains(command));
  }
  for (const auto& [command, grants] : table().allowed)
    EXPECT_NE(command.find('.'), std::string::npos) << command;
}

constexpr std::string_view broken_window[] = {"ma[in"};
constexpr shell::GrantData broken_grants[] = {{"window.title", false, true, broken_window, {}, 0}};
const shell::PermissionData broken_table{broken_grants, {}, false};

TEST(PermissionTableBuild, ALabelPatternThatDoesNotParseStopsStartUp) {
  const auto loaded = shell::load_permission_table(broken_table);
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.error(), HasSubstr("window.title"));

  testing::internal::CaptureStderr();
  const int status = tessivar::start({.context_inputs = {.permissions = &broken_table}});
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, tessivar::startup_failure_status);
  EXPECT_THAT(report, HasSubstr("invalid permission table"));
  EXPECT_THAT(report, HasSubstr("the generated application context failed during its creation"));
}

}  // namespace
