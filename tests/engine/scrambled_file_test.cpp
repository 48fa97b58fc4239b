#include "dictionary/scrambled_file.h"

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "text/file_bytes.h"

namespace orv {
namespace {

TEST(ScrambledFile, RoundTripsAnyTextWithoutNul) {
    TempDir dir;
    const std::string texts[] = {"", "a", std::string(255, 'x'), std::string(256, '\xD6'),
                                 "\xD6\xD0zhong1\r\n\xCE\xC4wen2\n"};
    for (const std::string& text : texts) {
        auto path = dir.path() / "t.dat";
        ASSERT_TRUE(writeScrambledFile(text, path));
        EXPECT_EQ(std::filesystem::file_size(path), text.size() + 4);
        std::string back = "old";
        EXPECT_EQ(readScrambledFile(back, path), ScrambledRead::ok);
        EXPECT_EQ(back, text);
    }
}

TEST(ScrambledFile, BadOrShortTrailerLeavesTargetAlone) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        ScrambledRead read;
    } cases[] = {
        {"empty", "", ScrambledRead::truncated},
        {"shorter than trailer", "abc", ScrambledRead::truncated},
        {"plain text", "hello world", ScrambledRead::badTrailer},
        {"damaged trailer", scrambleText("abc").substr(0, 6) + "x", ScrambledRead::badTrailer},
    };
    for (const Case& c : cases) {
        auto path = dir.path() / "bad.dat";
        ASSERT_TRUE(writeFileBytes(path, c.bytes));
        std::string target = "kept";
        EXPECT_EQ(readScrambledFile(target, path), c.read) << c.name;
        EXPECT_EQ(target, "kept") << c.name;
    }
    std::string target = "kept";
    EXPECT_EQ(readScrambledFile(target, dir.path() / "missing.dat"), ScrambledRead::missing);
    EXPECT_EQ(target, "kept");
    // The reason travels with the result, not through errno afterwards.
    std::error_code error;
    EXPECT_EQ(readScrambledFile(target, dir.path(), &error), ScrambledRead::unreadable);
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_EQ(target, "kept");
}

// Files made by other tools must read: the bytes themselves are fixed.
TEST(ScrambledFile, KnownBytes) {
    EXPECT_EQ(scrambleKey(), 0xDE);
    // 中a: every byte XORed with 0xDE ^ 3, then "qor\0" XORed with 0xDE.
    EXPECT_EQ(scrambleText("\xD6\xD0"
                           "a"),
              "\x0B\x0D\xBC\xAF\xB1\xAC\xDE");
    const std::string text(300, 'a');  // 300 mod 256 = 44
    const std::string bytes = scrambleText(text);
    EXPECT_EQ(bytes[0], static_cast<char>('a' ^ 0xDE ^ 44));
    EXPECT_EQ(bytes.substr(300), "\xAF\xB1\xAC\xDE");
}

TEST(ScrambledFile, TextEndsAtFirstNul) {
    auto text = unscrambleText(scrambleText(std::string("ab\0cd", 5)));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "ab");
}

}  // namespace
}  // namespace orv
