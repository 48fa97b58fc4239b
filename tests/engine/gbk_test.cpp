#include "text/gbk.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// 一七八不 = D2BB C6DF B0CB B2BB; 黄 = BB C6 straddles 一 and 七.
const std::string kYiQiBaBu = "\xD2\xBB\xC6\xDF\xB0\xCB\xB2\xBB";
const std::string kHuang = "\xBB\xC6";

TEST(GbkFind, MatchesOnlyWhereACharacterStarts) {
    EXPECT_EQ(gbk::find(kYiQiBaBu, kHuang), gbk::npos);
    EXPECT_EQ(gbk::find(kYiQiBaBu + kHuang, kHuang), 8u);
    EXPECT_EQ(gbk::find("a" + kHuang, kHuang), 1u);
    EXPECT_EQ(gbk::find(kYiQiBaBu, "\xC6\xDF"), 2u);
}

// A byte below 0x80 right after a lead byte is that character's second
// byte: found only where the lead bytes before it pair off, from `from` on.
TEST(GbkFind, AnAsciiByteAfterALeadByteIsNoCharacter) {
    struct Case {
        const char* id;
        std::string text;
        std::string needle;
        std::size_t from;
        std::size_t expected;
    } cases[] = {
        {"after one lead byte", "\xD5.", ".", 0, gbk::npos},
        {"after two", "\xD2\xBB.", ".", 0, 2},
        {"after three, then again", "\xB0\xB0\xB0..", ".", 0, 4},
        {"after ASCII", "ab.", ".", 0, 2},
        {"second bytes, then a pair", "\xD5.\xD5.\xD2\xBB.", ".", 0, 6},
        {"the run counted from `from`", "\xD2\xBB\xB0.", ".", 1, 3},
        {"a lead byte at `from`", "x\xB0.", ".", 1, gbk::npos},
        {"a line end after a pair", "\xD6\xD0\n", "\n", 0, 2},
        {"a line end as a second byte", "\xD6\na\n", "\n", 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gbk::find(c.text, c.needle, c.from), c.expected) << c.id;
}

TEST(GbkFind, LeadByteAtEndIsNotACharacter) {
    EXPECT_EQ(gbk::find("ab\xD2", "\xD2\xBB"), gbk::npos);
    EXPECT_EQ(gbk::find("ab\xD2", "b"), 1u);
}

TEST(GbkCase, SecondBytesAreNeverChanged) {
    // 說 = D5 66: its second byte is the letter 'f'.
    std::string s = "ab\xD5\x66x";
    gbk::toUpperAscii(s);
    EXPECT_EQ(s, "AB\xD5\x66X");
    std::string t = "AB\xD5\x46X";
    gbk::toLowerAscii(t);
    EXPECT_EQ(t, "ab\xD5\x46x");
    EXPECT_FALSE(gbk::equalsIgnoreAsciiCase("\xD5\x66", "\xD5\x46"));
    EXPECT_TRUE(gbk::equalsIgnoreAsciiCase("Zhong", "zHONG"));
}

TEST(GbkTrim, AllWhiteSpaceAtBothEnds) {
    EXPECT_EQ(gbk::trim(" \t\r\nzhong1\r\n"), "zhong1");
    EXPECT_EQ(gbk::trim("  "), "");
    std::string s = "\r\nhao3 ";
    gbk::trimInPlace(s);
    EXPECT_EQ(s, "hao3");
}

TEST(GbkReplaceAll, CharacterAligned) {
    std::string s = kYiQiBaBu + "g" + kHuang;
    gbk::replaceAll(s, kHuang, "X");
    EXPECT_EQ(s, kYiQiBaBu + "gX");
    std::string t = "gang";
    gbk::replaceAll(t, "g", "\xA8\xC0");
    EXPECT_EQ(t,
              "\xA8\xC0"
              "an\xA8\xC0");
}

}  // namespace
}  // namespace orv
