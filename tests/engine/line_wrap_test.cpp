#include "text/line_wrap.h"

#include <gtest/gtest.h>

#include "engine/hanzi.h"

namespace orv {
namespace {

TEST(WrapInputLines, BreaksWhenALineReachesTheWidth) {
    struct Case {
        std::string in;
        int width;
        std::string out;
    } cases[] = {
        {"", 4, ""},
        {hz::zhong + hz::wen + hz::zhong, 4, hz::zhong + hz::wen + "\r\n" + hz::zhong},
        {"a" + hz::zhong + "b", 3, "a" + hz::zhong + "\r\nb"},
        {hz::zhong + hz::zhong, 3, hz::zhong + hz::zhong + "\r\n"},  // 4 columns >= 3
        {"abcd", 4, "abcd\r\n"},
        {"ab\ncd", 4, "ab\ncd"},
        {"ab\rcd", 3, "ab\rcd"},
        {"abc\r\nabc", 4, "abc\r\nabc"},
        {"abcdefg", 3, "abc\r\ndef\r\ng"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapInputLines(c.in, c.width), c.out) << c.in << " / " << c.width;
}

}  // namespace
}  // namespace orv
