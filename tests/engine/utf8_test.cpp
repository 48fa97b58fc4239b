#include "text/utf8.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Utf8, EveryLengthAndNoCharacterBecomesTheReplacement) {
    const struct {
        char32_t cp;
        std::string bytes;
    } cases[] = {
        {U'a', "a"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {U'中', "\xE4\xB8\xAD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {U'😀', "\xF0\x9F\x98\x80"},
        {U'𠮷', "\xF0\xA0\xAE\xB7"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // Neither a surrogate nor a value past Unicode is a character.
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        appendUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<unsigned>(c.cp);
    }
}

}  // namespace
}  // namespace orv
