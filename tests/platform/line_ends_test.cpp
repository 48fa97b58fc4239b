#include "codec/line_ends.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(LineEnds, BothDirections) {
    EXPECT_EQ(toCrLf("a\nb\r\n\n"), "a\r\nb\r\n\r\n");
    EXPECT_EQ(toCrLf("\n"), "\r\n");
    EXPECT_EQ(toCrLf("a\rb"), "a\rb");
    EXPECT_EQ(toLf("a\r\nb\rc\r\n"), "a\nb\rc\n");
    EXPECT_EQ(toLf("\r"), "\r");
    EXPECT_EQ(toLf(""), "");
}

}  // namespace
}  // namespace orv
