#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scope_fixture.hpp"
#include "shell/scopes.hpp"

namespace {

TEST(HttpScope, AdmitsHttpsOnTheTwoServiceHostsOnly) {
  const shell::GrantedScopes scopes = granted_scopes("http.fetch");
  const struct {
    const char* address;
    bool admitted;
  } cases[] = {
      {"https://caselaw.tessivar.app/judgment/62019CJ0311", true},
      {"https://caselaw.tessivar.app/api/rs/verdict/ECLI:NL:HR:2020:1?x=1#top", true},
      {"https://caselaw.tessivar.app", true},
      {"https://CaseLaw.Tessivar.App/judgment/1", true},
      {"https://caselaw.tessivar.app:443/judgment/1", true},
      {"https://eur-lex.europa.eu/legal-content/EN/ALL/?uri=CELEX:62019CJ0311", true},
      {"http://caselaw.tessivar.app/judgment/1", false},
      {"https://caselaw.tessivar.app:8443/judgment/1", false},
      {"https://caselaw.tessivar.app.example.com/judgment/1", false},
      {"https://caselaw.tessivar.app@example.com/judgment/1", false},
      {"https://user:secret@caselaw.tessivar.app/judgment/1", false},
      {"https://example.com/#@caselaw.tessivar.app/", false},
      {"https://example.com/?https://caselaw.tessivar.app/", false},
      {"https://tessivar.app/judgment/1", false},
      {"wss://caselaw.tessivar.app/", false},
      {"caselaw.tessivar.app/judgment/1", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const auto result = shell::check_http_address(scopes, c.address);
    EXPECT_EQ(result.has_value(), c.admitted) << c.address;
    if (!result) {
      EXPECT_THAT(result.error(), ::testing::HasSubstr(c.address));
    }
  }
}

TEST(HttpScope, DenyEntriesWinAndPortsAndPathsComeFromThePattern) {
  const shell::Scope scope{{"https://127.0.0.1:8443/api/*"},
                           {"https://127.0.0.1:8443/api/secret*"}};
  const shell::GrantedScopes scopes{{&scope}, nullptr};
  EXPECT_TRUE(shell::check_http_address(scopes, "https://127.0.0.1:8443/api/cases"));
  EXPECT_FALSE(shell::check_http_address(scopes, "https://127.0.0.1:8443/api/secret/1"));
  EXPECT_FALSE(shell::check_http_address(scopes, "https://127.0.0.1:8443/other"));
  EXPECT_FALSE(shell::check_http_address(scopes, "https://127.0.0.1/api/cases"));
  EXPECT_FALSE(shell::check_http_address({}, "https://caselaw.tessivar.app/"));
}

TEST(HttpScope, APatternWithAPortOutOfRangeAdmitsNothingAndThrowsNothing) {
  for (const char* pattern : {"https://127.0.0.1:99999999999999999999/*", "https://127.0.0.1:0/*",
                              "https://127.0.0.1:65536/*", "https://127.0.0.1:-1/*"}) {
    const shell::Scope scope{{pattern}, {}};
    EXPECT_FALSE(shell::check_http_address({{&scope}, nullptr}, "https://127.0.0.1:1/")) << pattern;
  }
}

}  // namespace
