#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lib/permission_table.hpp"
#include "shell/permission_data.hpp"

namespace {

using ::testing::HasSubstr;

const shell::PermissionTable& table() {
  static const shell::PermissionTable resolved =
      shell::load_permission_table(tessivar::resolved_permissions).value();
  return resolved;
}

struct CheckCase {
  const char* command;
  const char* window;
  const char* webview;
  bool local_page;
  const char* refusal;  // nullptr: admitted
};

TEST(PermissionCheck, DecidesInOrderDeniedGrantsOriginAndLabel) {
  const CheckCase cases[] = {
      {"window.start_dragging", "main", "main", true, nullptr},
      {"window.toggle_maximize", "main", "main", true, nullptr},
      {"dialog.save", "main", "other", true, nullptr},
      {"webview.toggle_devtools", "main", "main", true, "denied"},
      {"webview.toggle_devtools", "other", "other", false, "denied"},
      {"window.start_dragging", "settings", "settings", true, "for this window or page"},
      {"window.start_dragging", "main", "main", false, "for this window or page"},
      {"http.fetch", "main", "main", false, "for this window or page"},
      {"fs.size", "main", "main", true, "no permission grants it"},
      {"window.set_title", "main", "main", true, "no permission grants it"},
      {"window.no_such_operation", "main", "main", true, "no permission grants it"},
  };
  for (const CheckCase& c : cases) {
    const auto result =
        shell::check_command(table(), c.command, {c.window, c.webview, c.local_page});
    if (!c.refusal) {
      EXPECT_TRUE(result) << c.command << ": " << result.error();
      continue;
    }
    ASSERT_FALSE(result) << c.command << " from " << c.window;
    EXPECT_THAT(result.error(), HasSubstr(c.command));
    EXPECT_THAT(result.error(), HasSubstr(c.refusal));
  }
}

TEST(PermissionCheck, HandsTheCommandItsScopes) {
  const shell::Caller main{"main", "main", true};
  const auto fetch = shell::check_command(table(), "http.fetch", main);
  ASSERT_TRUE(fetch);
  ASSERT_EQ(fetch->command.size(), 1u);
  EXPECT_EQ(fetch->command[0], &table().command_scopes.at(1));
  EXPECT_EQ(fetch->global, nullptr);

  const auto write = shell::check_command(table(), "fs.write_file", main);
  ASSERT_TRUE(write);
  EXPECT_TRUE(write->command.empty());
  EXPECT_EQ(write->global, &table().global_scopes.at("fs"));

  const auto open_path = shell::check_command(table(), "opener.open_path", main);
  ASSERT_TRUE(open_path);
  ASSERT_EQ(open_path->command.size(), 1u);
  EXPECT_EQ(open_path->command[0], &table().command_scopes.at(6));
  EXPECT_EQ(open_path->global, &table().global_scopes.at("opener"));
}

}  // namespace
