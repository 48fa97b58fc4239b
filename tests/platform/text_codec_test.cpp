#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "conversion/converter.h"
#include "dictionary/char_dictionary.h"
#include "platform/line_ends.h"

namespace orv {
namespace {

const std::string kZhongWen = "\xD6\xD0\xCE\xC4";    // 中文 in GBK
const std::string kEmoji = "\xF0\x9F\x98\x80";       // 😀
const std::string kJi = "\xF0\xA0\xAE\xB7";          // 𠮷
const std::string kMAcute = "\xE1\xB8\xBF";          // ḿ
const std::string kPrivateUse = "\xEE\x80\x80";      // U+E000
const std::string kPrivateUseLast = "\xEF\xA3\xBF";  // U+F8FF

std::string utf8Of(char32_t cp) {
    std::string out;
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

bool isUserDefinedArea(unsigned lead, unsigned trail) {
    return ((lead >= 0xAA && lead <= 0xAF) || (lead >= 0xF8 && lead <= 0xFE)) && trail >= 0xA1 &&
           trail <= 0xFE;
}

TEST(TextCodec, CharactersOutsideGbkComeBackUnchanged) {
    const std::string text = "a" + kEmoji + "\xE4\xB8\xAD" + kJi + kMAcute + kPrivateUse +
                             kPrivateUseLast + kEmoji + "\xE6\x96\x87\r\n";  // a😀中𠮷ḿ..😀文
    const GbkText gbk = utf8ToGbk(text);
    EXPECT_EQ(gbkToUtf8(gbk.bytes, gbk.placeholders), text);
    EXPECT_EQ(gbk.placeholders.size(), 5u);

    // Each stands in as one two-byte character from a user-defined area; the
    // same character always gets the same code.
    ASSERT_EQ(gbk.bytes.size(), 1u + 2 * 8 + 2);
    std::set<std::string> codes;
    for (std::size_t i : {1, 5, 7, 9, 11}) {
        const auto lead = static_cast<unsigned char>(gbk.bytes[i]);
        const auto trail = static_cast<unsigned char>(gbk.bytes[i + 1]);
        EXPECT_TRUE(isUserDefinedArea(lead, trail)) << i;
        codes.insert(gbk.bytes.substr(i, 2));
    }
    EXPECT_EQ(codes.size(), 5u);
    EXPECT_EQ(gbk.bytes.substr(1, 2), gbk.bytes.substr(13, 2));
    EXPECT_EQ(gbk.bytes.substr(3, 2), "\xD6\xD0");   // 中
    EXPECT_EQ(gbk.bytes.substr(15, 2), "\xCE\xC4");  // 文
}

TEST(TextCodec, ManyDistinctCharactersOutsideGbkAllSurvive) {
    std::string text;
    for (char32_t cp = 0x20000; cp < 0x20000 + 1500; ++cp)
        text += utf8Of(cp);
    const GbkText gbk = utf8ToGbk(text);
    EXPECT_EQ(gbk.bytes.size(), 2u * 1500);
    EXPECT_EQ(gbk.bytes.find('?'), std::string::npos);
    EXPECT_EQ(gbkToUtf8(gbk.bytes, gbk.placeholders), text);
}

TEST(TextCodec, PlaceholdersPassThroughTheConverter) {
    CharDictionary dict;
    dict.charReadings = kZhongWen.substr(0, 2) + "zhong1\n";
    reindex(dict);
    const EngineSwitches switches;
    const ConversionContext ctx{dict, switches};
    const std::string text = "\xE4\xB8\xAD" + kEmoji + kJi + "x";  // 中😀𠮷x
    const GbkText gbk = utf8ToGbk(text);
    std::string out;
    convertVavaza(ctx, gbk.bytes, 0x20 | 0x01, out);
    EXPECT_EQ(gbkToUtf8(out, gbk.placeholders), "zhong1 " + kEmoji + " " + kJi + " x");
}

TEST(TextCodec, InputEncodingIsDetected) {
    // 联通 in GBK (C1 AA CD A8) is not well-formed UTF-8.
    const std::string lianTong = "\xC1\xAA\xCD\xA8";
    EXPECT_EQ(decodeInput(lianTong).bytes, lianTong);
    EXPECT_EQ(decodeInput(kZhongWen).bytes, kZhongWen);
    EXPECT_EQ(decodeInput("\xE4\xB8\xAD\xE6\x96\x87").bytes, kZhongWen);  // 中文 in UTF-8
    EXPECT_EQ(decodeInput("plain ascii\r\n").bytes, "plain ascii\r\n");
    EXPECT_EQ(decodeInput("\xE4\xB8\xAD", InputEncoding::gbk).bytes, "\xE4\xB8\xAD");

    // Forced UTF-8 on bytes that are not: the stray bytes still come back.
    const GbkText forced = decodeInput(kZhongWen, InputEncoding::utf8);
    EXPECT_EQ(gbkToUtf8(forced.bytes, forced.placeholders), kZhongWen);
}

TEST(TextCodec, Utf8Validity) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"abc", true},
        {"\xE4\xB8\xAD", true},
        {kJi, true},
        {"\xC0\x80", false},          // overlong NUL
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xE4\xB8", false},          // cut short
        {"\x80", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(isValidUtf8(text), valid) << ::testing::PrintToString(text);
}

TEST(TextCodec, BadGbkBecomesReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(gbkToUtf8("a\xD6"), "a" + replacement);
    EXPECT_EQ(gbkToUtf8("\xD6\xD0\xFF\xFF"), "\xE4\xB8\xAD" + replacement);
}

// A GBK text may use the user-defined areas itself: those characters leave as
// the private-use characters Windows gives them.
TEST(TextCodec, UserDefinedGbkCharactersLeaveAsPrivateUse) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xAA\xA1", "\xEE\x80\x80"},  // U+E000
        {"\xAF\xFE", "\xEE\x88\xB3"},  // U+E233
        {"\xF8\xA1", "\xEE\x88\xB4"},  // U+E234
        {"\xFE\xFE", "\xEE\x93\x85"},  // U+E4C5
        {"\xA1\x40", "\xEE\x93\x86"},  // U+E4C6
        {"\xA1\x80", "\xEE\x94\x85"},  // U+E505
        {"\xA7\xA0", "\xEE\x9D\xA5"},  // U+E765
    };
    for (const auto& [gbk, utf8] : cases) {
        const GbkText input = decodeInput(gbk);
        EXPECT_EQ(gbkToUtf8(input.bytes, input.placeholders), utf8);
        // ... and come back as placeholders that restore them.
        const GbkText again = utf8ToGbk(utf8);
        EXPECT_EQ(gbkToUtf8(again.bytes, again.placeholders), utf8);
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The line-end changes made while converting give exactly what the separate
// steps give, also where a CR or LF follows a lead byte or ends the text.
TEST(TextCodec, LineEndsChangedOnTheWayMatchTheSeparateSteps) {
    const std::string cases[] = {
        "",
        "a\nb\r\nc\r\r\n\n",
        "\n\r\n",
        "\xD6\xD0\r\n\xCE\xC4\n",
        "\xD6\r\n",  // a lead byte before CR LF: the LF becomes its second byte
        "\xD6\r",
        "\xD6",
        "0123456\r\n89abcdef\r",
        "01234567\n" + kZhongWen + "\r\nabcdefgh\r\n",
        kEmoji + "\n" + kMAcute + "\r\n\xFF\n",
    };
    for (const std::string& text : cases) {
        GbkText fused;
        appendUtf8AsGbk(text, fused, {}, true);
        EXPECT_EQ(fused.bytes, toCrLf(utf8ToGbk(text).bytes)) << text;

        std::string out = "kept";
        appendGbkAsUtf8(text, {}, true, out);
        EXPECT_EQ(out, "kept" + gbkToUtf8(toLf(text))) << text;
        out.clear();
        appendGbkAsUtf8(text, {}, false, out);
        EXPECT_EQ(out, gbkToUtf8(text)) << text;
    }
}

}  // namespace
}  // namespace orv
