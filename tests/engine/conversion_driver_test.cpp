#include "engine/conversion_driver.h"

#include <gtest/gtest.h>

#include "engine/conversion_flags.h"
#include "tests/engine/hanzi.h"
#include "tests/temp_dir.h"

namespace orv {
namespace {

class Driver : public ::testing::Test {
  protected:
    Driver() {
        dict_.charReadings = hz::zhong + "zhong1\n" + hz::wen + "wen2\n";
        dict_.altCharReadings = hz::zhong + "zung1\n";
        dict_.wubiCodes = hz::zhong + " khk,khk\r\n";
        reindex(dict_);
    }

    std::string run(std::string input, std::uint32_t flags) {
        return runConversion(dict_, switches_, session_, start_.path(), input, flags);
    }

    TempDir start_;
    CharDictionary dict_;
    EngineSwitches switches_;
    ConversionSession session_;
};

TEST_F(Driver, WrapsTheInputBeforeConverting) {
    switches_.lineWrapOn = true;
    switches_.wrapWidth = 4;
    EXPECT_EQ(run(hz::zhong + hz::wen + hz::zhong, flag::toneDigits), "zhong1wen2\r\nzhong1");
    EXPECT_EQ(session_.lastFlags, flag::toneDigits);
    switches_.lineWrapOn = false;
    EXPECT_EQ(run(hz::zhong + hz::wen + hz::zhong, 0), "zhongwenzhong");
}

TEST_F(Driver, WubiCodesWinOverTheAltNotation) {
    switches_.altNotation = true;
    EXPECT_EQ(run(hz::zhong, 0), "zung1");
    switches_.wubiVersion = 1;
    EXPECT_EQ(run(hz::zhong, 0), "khk");
}

}  // namespace
}  // namespace orv
