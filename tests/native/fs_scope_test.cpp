/*
 * Tests how file paths are checked against granted scopes, a run-time allowance of files and
 * trees, and path patterns with $HOME expanded. Admission works on whole path components after "."
 * and ".." are resolved. A deny entry outranks the allowance.
 */
#include <gtest/gtest.h>

#include "scope_fixture.hpp"
#include "shell/scopes.hpp"

namespace {

const shell::PathVariables folders{"/home/reader",
                                   "/home/reader/Library/Application Support/com.zenuko.tessivar"};

TEST(FileScope, AdmitsTheHomeAndLocalDataFoldersAndTheRunTimeAllowance) {
  const shell::GrantedScopes scopes = granted_scopes("fs.write_file");
  shell::FileAllowance allowance;
  // allow_file admits exactly one path, while allow_tree admits a folder and everything below it.
  allowance.allow_file("/mnt/usb/export.docx");
  allowance.allow_tree("/srv/dropped");
  const struct {
    const char* path;
    bool admitted;
  } cases[] = {
      {"/home/reader", true},
      {"/home/reader/notes.doc", true},
      {"/home/reader/a/b/c/d/e.docx", true},
      {"/home/reader/Library/Application Support/com.zenuko.tessivar/cache.json", true},
      {"/home/reader/./docs/../export.doc", true},
      {"/mnt/usb/export.docx", true},
      {"/mnt/usb/./export.docx", true},
      {"/srv/dropped/folder/deep/file.pdf", true},
      {"/srv/dropped", true},
      {"/home/readers/notes.doc", false},
      {"/home/reader/../other/notes.doc", false},
      {"/home", false},
      {"/etc/passwd", false},
      {"/mnt/usb/other.docx", false},
      {"/srv/dropped-other/file.pdf", false},
      {"relative/notes.doc", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shell::check_fs_path(scopes, allowance, folders, c.path).has_value(), c.admitted)
        << c.path;
}

TEST(FileScope, ADenyEntryWinsOverTheAllowance) {
  // The first list is the allow list and the second is the deny list; the deny covers .ssh below
  // HOME.
  const shell::Scope global{{{{"path", "$HOME/**"}}}, {{{"path", "$HOME/.ssh/**"}}}};
  const shell::GrantedScopes scopes{{}, &global};
  shell::FileAllowance allowance;
  allowance.allow_file("/home/reader/.ssh/id_ed25519");
  EXPECT_FALSE(shell::check_fs_path(scopes, allowance, folders, "/home/reader/.ssh/id_ed25519"));
  EXPECT_TRUE(shell::check_fs_path(scopes, allowance, folders, "/home/reader/notes.doc"));
}

TEST(FileScope, PathPatternsMatchWholeComponents) {
  EXPECT_TRUE(shell::path_pattern_matches("$HOME/*.doc", folders, "/home/reader/a.doc"));
  // A single * stays inside one component, whereas ** may match zero or more of them.
  EXPECT_FALSE(shell::path_pattern_matches("$HOME/*.doc", folders, "/home/reader/x/a.doc"));
  EXPECT_TRUE(shell::path_pattern_matches("$HOME/**/a.doc", folders, "/home/reader/a.doc"));
  // The variable name must end where the pattern says, so $HOMEWORK is not read as $HOME followed
  // by WORK.
  EXPECT_FALSE(shell::path_pattern_matches("$HOMEWORK/**", folders, "/home/reader/a.doc"));
}

}  // namespace
