#include "platform/opencc/opencc_simplified_mapper.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(OpenccSimplifiedMapper, MapsCharacterByCharacterKeepingTheLength) {
    const OpenccSimplifiedMapper mapper;
    if (!mapper.ready()) GTEST_SKIP() << "OpenCC's t2s configuration is not installed";
    // 說f中國 -> 说f中国: 說 (D5 66) carries an 'f' as its second byte.
    EXPECT_EQ(mapper.toSimplified("\xD5\x66"
                                  "f\xD6\xD0\x87\xF8"),
              "\xCB\xB5"
              "f\xD6\xD0\xB9\xFA");
    EXPECT_EQ(mapper.toSimplified("abc\r\n"), "abc\r\n");
    EXPECT_EQ(mapper.toSimplified("\xAA\xA1\xD6"), "\xAA\xA1\xD6");
}

}  // namespace
}  // namespace orv
