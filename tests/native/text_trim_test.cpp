#include <gtest/gtest.h>

#include <string_view>

#include "lib/text_trim.hpp"

namespace {

struct TrimCase {
  std::string_view text;
  std::string_view trimmed;
};

class WhiteSpaceTrim : public testing::TestWithParam<TrimCase> {};

TEST_P(WhiteSpaceTrim, CutsWhiteSpaceCodePointsAtBothEndsOnly) {
  EXPECT_EQ(tessivar::trim_unicode_white_space(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WhiteSpaceTrim,
    testing::Values(
        TrimCase{" \t\r\n Brief \n", "Brief"},
        // No-break space, ideographic space, line separator, narrow no-break space.
        TrimCase{"\xC2\xA0\xE3\x80\x80"
                 "Brief\xE2\x80\xA8\xE2\x80\xAF",
                 "Brief"},
        TrimCase{"a \xC2\xA0 b", "a \xC2\xA0 b"}, TrimCase{" \xE3\x80\x80 ", ""},
        // Zero-width space and byte order mark are not White_Space.
        TrimCase{"\xE2\x80\x8B"
                 "a\xEF\xBB\xBF",
                 "\xE2\x80\x8B"
                 "a\xEF\xBB\xBF"},
        // Ill-formed bytes stop the trim: a stray continuation, a cut sequence, an overlong space.
        TrimCase{" \x80 a \x80 ", "\x80 a \x80"}, TrimCase{"a \xE3\x80", "a \xE3\x80"},
        TrimCase{"\xC0\xA0"
                 "a",
                 "\xC0\xA0"
                 "a"},
        TrimCase{"\xC3\xA9 ", "\xC3\xA9"}));

}  // namespace
