#include "platform/desktop/capture_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

TEST(CopyToReadingBuffer, CutsToTheBufferWithoutSplittingACharacter) {
    struct Case {
        const char* text;
        std::size_t bufferSize;
        const char* expected;
    } cases[] = {
        {"\xD6\xD0(zhong1)", 64, "\xD6\xD0(zhong1)"},
        {"\xD6\xD0(zhong1)", 4, "\xD6\xD0("},  // room for three bytes and the zero
        {"\xD6\xD0\xCE\xC4", 4, "\xD6\xD0"},   // the second character would not fit whole
        {"\xD6\xD0", 2, ""},                   // never half a character
        {"", 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char> buffer(c.bufferSize, 'x');
        copyToReadingBuffer(c.text, buffer);
        EXPECT_EQ(std::string(buffer.data()), c.expected);
    }
}

}  // namespace
}  // namespace orv
