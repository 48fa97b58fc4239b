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
