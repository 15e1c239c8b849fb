/*
 * Checks the UTF-8 and CP932 conversions the database relies on: each case must convert both ways
 * and pass isCp932, and text with no CP932 form or a broken byte sequence must be refused.
 */
#include <gtest/gtest.h>

#include "database/sjis.h"

using namespace morvelia;

TEST(Cp932, RoundTripsTheTextsTheDatabaseUses) {
    struct Case {
        const char* utf8;
        std::string cp932;
    };
    const std::vector<Case> cases = {
        {"come", "come"},
        {"来る", "\x97\x88\x82\xe9"},
        {"ｱﾄﾘ;ﾋﾞｭｰｼｮﾝ", "\xb1\xc4\xd8;\xcb\xde\xad\xb0\xbc\xae\xdd"},  // half-width katakana, one byte each
        {"＠３ ⇒ ＠部族", "\x81\x97\x82\x52 \x81\xcb \x81\x97\x95\x94\x91\xb0"},
        {"①", "\x87\x40"},                  // NEC row 13
        {"a\\b~c", "a\\b~c"},              // 0x5C and 0x7E stay ASCII
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToCp932(c.utf8), c.cp932);
        // The reverse conversion must give back the same UTF-8 text, the empty string included.
        EXPECT_EQ(cp932ToUtf8(c.cp932), c.utf8);
        EXPECT_TRUE(isCp932(c.cp932));
    }
}

TEST(Cp932, RejectsWhatItCannotHold) {
    EXPECT_THROW(utf8ToCp932("æ"), EncodingError);
    EXPECT_THROW(utf8ToCp932("þ"), EncodingError);
    EXPECT_THROW(cp932ToUtf8("\x81"), EncodingError);  // a lead byte alone
    EXPECT_FALSE(isCp932("\x82\x20"));
}
