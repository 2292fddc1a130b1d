#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "plugin_call.hpp"
#include "scope_fixture.hpp"
#include "shell/plugins/plugins.hpp"
#include "shell/scopes.hpp"

namespace {

TEST(LinkOpeningScope, AdmitsTheFourSchemesAndNoNamedProgram) {
  const shell::GrantedScopes scopes = granted_scopes("opener.open_url");
  const struct {
    const char* address;
    bool admitted;
  } cases[] = {
      {"https://eur-lex.europa.eu/legal-content/EN/ALL/?uri=CELEX:62019CJ0311", true},
      {"http://example.com/", true},
      {"mailto:clerk@example.com", true},
      {"tel:+31201234567", true},
      {"file:///etc/passwd", false},
      {"ftp://example.com/file", false},
      {"javascript:alert(1)", false},
      {"smb://server/share", false},
      {"HTTPS://example.com/", false},
      {"/home/reader/notes.doc", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shell::check_open_url(scopes, c.address, false).has_value(), c.admitted) << c.address;
  EXPECT_FALSE(shell::check_open_url(scopes, "https://example.com/", true));
}

TEST(LinkOpeningScope, OpensFilesOnlyBelowTheUploadsFolder) {
  const shell::GrantedScopes scopes = granted_scopes("opener.open_path");
  const shell::PathVariables folders{"/home/reader", "/unused"};
  const std::string uploads = "/home/reader/Library/Application Support/tessivar/uploads";
  const struct {
    std::string path;
    bool admitted;
  } cases[] = {
      {uploads + "/brief.docx", true},
      {uploads + "/old/memo.doc", true},
      {uploads + "/../tessivar_state.json", false},
      {"/home/reader/Library/Application Support/tessivar/tessivar_state.json", false},
      {"/home/reader/brief.docx", false},
      {"/usr/bin/xterm", false},
      {"Library/Application Support/tessivar/uploads/brief.docx", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shell::check_open_path(scopes, folders, c.path, false).has_value(), c.admitted)
        << c.path;
  EXPECT_FALSE(shell::check_open_path(scopes, folders, uploads + "/brief.docx", true));
  EXPECT_FALSE(shell::check_open_path(granted_scopes("opener.reveal_item"), folders,
                                      uploads + "/brief.docx", false));
}

}  // namespace

namespace {

TEST(OpenerPlugin, RefusesBeforeOpeningAndReportsTheSystemsAnswer) {
  PluginCaller caller;
  shell::Plugin opener = shell::plugins::opener({});
  const auto url_scopes = granted_scopes("opener.open_url");
  EXPECT_THAT(
      caller.call(opener, "open_url", nlohmann::json{{"url", "file:///etc/passwd"}}, url_scopes)
          .error(),
      ::testing::HasSubstr("not allowed"));
  EXPECT_THAT(
      caller
          .call(opener, "open_url",
                nlohmann::json{{"url", "https://example.com/"}, {"with", "firefox"}}, url_scopes)
          .error(),
      ::testing::HasSubstr("named program"));
  EXPECT_FALSE(caller.call(opener, "open_path", nlohmann::json{{"path", "/usr/bin/xterm"}},
                           granted_scopes("opener.open_path")));

  // Admitted: the system's launcher decides; a failure (no handler installed) is its own text.
  const ReplyValue opened = caller.call(
      opener, "open_url", nlohmann::json{{"url", "mailto:clerk@example.com"}}, url_scopes);
  if (!opened) {
    EXPECT_FALSE(opened.error().empty());
  }
}

}  // namespace
