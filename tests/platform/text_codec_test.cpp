#include "codec/text_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "codec/line_ends.h"
#include "conversion/converter.h"
#include "dictionary/char_dictionary.h"

namespace orv {
namespace {

using namespace std::string_literals;

const std::string kZhongWen = "\xD6\xD0\xCE\xC4";  // 中文 in GBK
const std::string kZhongWenUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";
const std::string kEmoji = "\xF0\x9F\x98\x80";       // 😀
const std::string kJi = "\xF0\xA0\xAE\xB7";          // 𠮷
const std::string kMAcute = "\xE1\xB8\xBF";          // ḿ
const std::string kPrivateUse = "\xEE\x80\x80";      // U+E000
const std::string kPrivateUseLast = "\xEF\xA3\xBF";  // U+F8FF
const std::string kReplacement = "\xEF\xBF\xBD";     // U+FFFD

std::string utf8Of(char32_t cp) {
    std::string out;
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

// `count` distinct characters outside GBK, from `first` on.
std::string distinctOutsideGbk(char32_t first, std::size_t count) {
    std::string text;
    for (char32_t cp = first; cp < first + count; ++cp)
        text += utf8Of(cp);
    return text;
}

// A code word segmentation takes for a symbol: a user-defined code whose lead
// byte is below the hanzi rows (0xB0).
bool isSymbolPlaceholder(std::string_view code) {
    const auto lead = static_cast<unsigned char>(code[0]);
    const auto trail = static_cast<unsigned char>(code[1]);
    return (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1 && trail <= 0xFE) ||
           (lead >= 0xA1 && lead <= 0xA7 && trail >= 0x40 && trail <= 0xA0 && trail != 0x7F);
}

TEST(TextCodec, CharactersOutsideGbkComeBackUnchanged) {
    const std::string text = "a" + kEmoji + "\xE4\xB8\xAD" + kJi + kMAcute + kPrivateUse +
                             kPrivateUseLast + kEmoji + "\xE6\x96\x87\r\n";  // a😀中𠮷ḿ..😀文
    const GbkText gbk = utf8ToGbk(text);
    EXPECT_EQ(gbkToUtf8(gbk.bytes, gbk.placeholders), text);
    EXPECT_EQ(gbk.placeholders.size(), 5u);

    // Each stands in as one two-byte symbol; the same character always gets
    // the same code.
    ASSERT_EQ(gbk.bytes.size(), 1u + 2 * 8 + 2);
    std::set<std::string> codes;
    for (std::size_t i : {1, 5, 7, 9, 11}) {
        EXPECT_TRUE(isSymbolPlaceholder(gbk.bytes.substr(i, 2))) << i;
        codes.insert(gbk.bytes.substr(i, 2));
    }
    EXPECT_EQ(codes.size(), 5u);
    EXPECT_EQ(gbk.bytes.substr(1, 2), gbk.bytes.substr(13, 2));
    EXPECT_EQ(gbk.bytes.substr(3, 2), "\xD6\xD0");   // 中
    EXPECT_EQ(gbk.bytes.substr(15, 2), "\xCE\xC4");  // 文
}

// A combining mark, a variation selector, a skin tone or a joined emoji
// stays with the character before it: one placeholder for the whole, so
// that no blank or column of a layout can come between them.
TEST(TextCodec, MarksTravelInOnePlaceholderWithTheirCharacter) {
    const std::string acute = "\xCC\x81", grave = "\xCC\x80", zwj = "\xE2\x80\x8D";
    const std::string selector = "\xEF\xB8\x8F", tone = utf8Of(0x1F3FD);
    const struct {
        const char* name;
        std::string text;
        std::string engine;  // '#' marks a placeholder
    } cases[] = {
        {"after a letter", "cafe" + acute + " x", "caf# x"},
        {"two marks", "e" + acute + grave + "a", "#a"},
        {"after a hanzi", "\xE4\xB8\xAD" + acute + "\xE6\x96\x87", "#" + kZhongWen.substr(2)},
        {"after a placeholder", kEmoji + selector + kEmoji, "##"},
        {"skin tone", utf8Of(0x1F44D) + tone, "#"},
        {"joined emoji", kEmoji + zwj + kJi + "a", "#a"},
        {"at the start", acute + "a", "#a"},
        {"after a line end", "a\n" + acute, "a\n#"},
        {"after a broken byte", "\xFF" + acute, "##"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GbkText gbk = utf8ToGbk(c.text);
        std::string shape;
        for (std::size_t i = 0; i < gbk.bytes.size();) {
            if (static_cast<unsigned char>(gbk.bytes[i]) < 0x80) {
                shape += gbk.bytes[i++];
            } else if (isSymbolPlaceholder(gbk.bytes.substr(i, 2))) {
                shape += '#';
                i += 2;
            } else {
                shape += gbk.bytes.substr(i, 2);
                i += 2;
            }
        }
        EXPECT_EQ(shape, c.engine);
        const std::string back = gbkToUtf8(gbk.bytes, gbk.placeholders);
        // A broken byte comes back as U+FFFD; the mark after it alone.
        EXPECT_EQ(back, gbk.validUtf8 ? c.text : kReplacement + c.text.substr(1));
    }
    // The same with CR LF line ends made on the way, and GBK out: the
    // letter keeps its code, only the mark is missing.
    GbkText crLf;
    appendUtf8AsGbk("a\ne" + acute, crLf, {}, true);
    EXPECT_EQ(gbkToUtf8(crLf.bytes, crLf.placeholders), "a\r\ne" + acute);
    std::string gbkOut;
    EXPECT_EQ(appendGbkAsOutsideGbk(crLf.bytes, crLf.placeholders, true, gbkOut), 1u);
    EXPECT_EQ(gbkOut, "a\ne?");
}

// Segmentation tells symbols from hanzi by the lead byte, so a placeholder
// handed out late must be as much a symbol as the first one.
TEST(TextCodec, EveryPlaceholderOfAFullTextIsASymbol) {
    const GbkText gbk = utf8ToGbk(distinctOutsideGbk(0x20000, kPlaceholdersPerText));
    ASSERT_TRUE(gbk.complete);
    ASSERT_EQ(gbk.placeholders.size(), kPlaceholdersPerText);
    for (std::size_t i = 0; i < gbk.bytes.size(); i += 2)
        ASSERT_TRUE(isSymbolPlaceholder(gbk.bytes.substr(i, 2))) << i;
}

// Appending twice to one text never gives a code a second meaning.
TEST(TextCodec, AppendingReusesTheTextsCodes) {
    GbkText gbk;
    appendUtf8AsGbk(kEmoji + kJi, gbk);
    appendUtf8AsGbk(kJi + kMAcute, gbk);
    EXPECT_EQ(gbk.placeholders.size(), 3u);
    EXPECT_EQ(gbkToUtf8(gbk.bytes, gbk.placeholders), kEmoji + kJi + kJi + kMAcute);
}

TEST(TextCodec, BeyondOneTextsCodesAQuestionMarkStandsIn) {
    const GbkText gbk = utf8ToGbk(distinctOutsideGbk(0x20000, kPlaceholdersPerText + 3));
    EXPECT_FALSE(gbk.complete);
    EXPECT_EQ(gbk.bytes.substr(2 * kPlaceholdersPerText), "???");
}

// A scope holds what its codes can: a text with more distinct characters
// outside GBK is cut after the last line end before the first that finds no
// code, or right before it when the first line alone is too much; the scopes
// together give the whole text back.
TEST(TextCodec, ScopesCutWhereThePlaceholdersRunOut) {
    const std::string firstLine = distinctOutsideGbk(0x20000, 600) + "\n";
    const std::string secondLine = distinctOutsideGbk(0x30000, 600) + "a\n";
    const std::string oneLongLine = distinctOutsideGbk(0x20000, 2 * kPlaceholdersPerText + 5);
    const std::pair<std::string, std::vector<std::size_t>> cases[] = {
        {firstLine + secondLine, {firstLine.size(), secondLine.size()}},
        {oneLongLine, {4 * kPlaceholdersPerText, 4 * kPlaceholdersPerText, 4 * 5}},
        {"\xE4\xB8\xAD\n" + firstLine, {4 + firstLine.size()}},
    };
    for (const auto& [text, sizes] : cases) {
        std::string_view rest = text;
        std::string back;
        std::vector<std::size_t> taken;
        while (!rest.empty()) {
            GbkText scope;
            const std::size_t n = appendScope(rest, SourceEncoding::utf8, scope, {}, true);
            ASSERT_GT(n, 0u);
            EXPECT_TRUE(scope.complete);
            EXPECT_LE(scope.placeholders.size(), kPlaceholdersPerText);
            taken.push_back(n);
            back += gbkToUtf8(toLf(scope.bytes), scope.placeholders);
            rest.remove_prefix(n);
        }
        EXPECT_EQ(taken, sizes);
        EXPECT_EQ(back, text);
    }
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

// Values of the settings keep their codes for the whole run, apart from any
// text's, and come back through any conversion to UTF-8.
TEST(TextCodec, LastingTextsComeBackWithoutATable) {
    const std::string mark = utf8ToLastingGbk(kEmoji + "(" + "\xE4\xB8\xAD");
    ASSERT_EQ(mark.size(), 5u);
    EXPECT_TRUE(isSymbolPlaceholder(mark.substr(0, 2)));
    EXPECT_EQ(mark.substr(2), "(\xD6\xD0");
    EXPECT_EQ(utf8ToLastingGbk(kEmoji), mark.substr(0, 2));

    // A text using every code of its own alongside it.
    const GbkText text = utf8ToGbk(distinctOutsideGbk(0x20000, kPlaceholdersPerText));
    for (std::size_t i = 0; i < text.bytes.size(); i += 2)
        ASSERT_NE(text.bytes.substr(i, 2), mark.substr(0, 2)) << "a text took a lasting code";
    EXPECT_EQ(gbkToUtf8(mark), kEmoji + "(\xE4\xB8\xAD");
    EXPECT_EQ(gbkToUtf8(mark + text.bytes.substr(0, 2), text.placeholders),
              kEmoji + "(\xE4\xB8\xAD" + utf8Of(0x20000));
}

TEST(TextCodec, InputEncodingIsChosen) {
    struct Case {
        const char* id;
        std::string bytes;
        SourceEncoding expected;
    };
    std::string longUtf8;
    for (int i = 0; i < 200; ++i)
        longUtf8 += kZhongWenUtf8 + (i % 10 == 0 ? "\n" : "");
    const Case cases[] = {
        {"联通 in GBK is no UTF-8", "\xC1\xAA\xCD\xA8", SourceEncoding::gbk},
        {"中文 in GBK", kZhongWen, SourceEncoding::gbk},
        {"中文 in UTF-8", kZhongWenUtf8, SourceEncoding::utf8},
        {"ASCII", "plain ascii\r\n", SourceEncoding::utf8},
        {"没路 in GBK is valid UTF-8 too", "\xC3\xBB\xC2\xB7", SourceEncoding::gbk},
        {"一一 in GBK is valid UTF-8 too", "\xD2\xBB\xD2\xBB", SourceEncoding::gbk},
        {"one stray byte in UTF-8", longUtf8 + "\xFF" + longUtf8, SourceEncoding::utf8},
        {"UTF-8 cut inside a character", longUtf8 + "\xE4\xB8", SourceEncoding::utf8},
        {"GBK with a stray byte", kZhongWen + kZhongWen + "\xFF" + kZhongWen, SourceEncoding::gbk},
        {"as broken in both: a tie stays UTF-8",
         "ab\xFF\x80"
         "c",
         SourceEncoding::utf8},
        {"GBK broken late still wins", kZhongWen + std::string(5000, 'a') + "\xFF",
         SourceEncoding::gbk},
        // A surrogate written as UTF-8 bytes is one damaged character, not
        // three broken bytes: GBK reads them as a hanzi and one broken byte.
        {"UTF-8 with a lone surrogate", kZhongWenUtf8 + "\xED\xA0\x80\r\n", SourceEncoding::utf8},
        {"UTF-8 with a low surrogate", "\xE4\xBD\xA0\xED\xB0\x80\xE5\xA5\xBD",
         SourceEncoding::utf8},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF\xD6\xD0", SourceEncoding::utf8},
        {"UTF-16 LE", "\xFF\xFE-N", SourceEncoding::utf16le},
        {"UTF-16 BE", "\xFE\xFFN-", SourceEncoding::utf16be},
    };
    for (const Case& c : cases) {
        const EncodingChoice choice = chooseEncoding(c.bytes, InputEncoding::detect, true);
        EXPECT_EQ(choice.encoding, c.expected) << c.id;
        EXPECT_TRUE(choice.settled) << c.id;
        // Told that a well-formed UTF-8 start was decoded already (any
        // length of it up to a character boundary), the choice is the same.
        for (std::size_t known = 1; known <= c.bytes.size(); ++known) {
            if (!isValidUtf8(std::string_view(c.bytes).substr(0, known))) continue;
            const EncodingChoice told = chooseEncoding(c.bytes, InputEncoding::detect, true, known);
            EXPECT_EQ(told.encoding, c.expected) << c.id << ", " << known << " bytes known";
            EXPECT_EQ(told.skip, choice.skip) << c.id << ", " << known << " bytes known";
        }
    }
    EXPECT_EQ(chooseEncoding("\xFF\xFE", InputEncoding::detect, true).skip, 2u);
    EXPECT_EQ(chooseEncoding("\xEF\xBB\xBF", InputEncoding::detect, true).skip, 0u);
    EXPECT_EQ(chooseEncoding(kZhongWenUtf8, InputEncoding::gbk, true).encoding,
              SourceEncoding::gbk);
    EXPECT_EQ(chooseEncoding(kZhongWen, InputEncoding::utf8, true).encoding, SourceEncoding::utf8);

    // With more to come, ASCII and the start of a byte-order mark settle
    // nothing, and a character cut at the end is no broken one.
    EXPECT_FALSE(chooseEncoding("abc\n", InputEncoding::detect, false).settled);
    EXPECT_FALSE(chooseEncoding("\xEF\xBB", InputEncoding::detect, false).settled);
    EXPECT_FALSE(chooseEncoding("\xFF", InputEncoding::detect, false).settled);
    const EncodingChoice cut =
        chooseEncoding(kZhongWenUtf8 + "\xE4\xB8", InputEncoding::detect, false);
    EXPECT_TRUE(cut.settled);
    EXPECT_EQ(cut.encoding, SourceEncoding::utf8);
}

TEST(TextCodec, DecodedInputComesBackAsItsCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xC1\xAA\xCD\xA8", "\xE8\x81\x94\xE9\x80\x9A"},  // 联通 (GBK)
        {"\xC3\xBB\xC2\xB7", "\xE6\xB2\xA1\xE8\xB7\xAF"},  // 没路 (GBK)
        {kZhongWenUtf8, kZhongWenUtf8},                    // 中文 (UTF-8)
        {"\xEF\xBB\xBF"
         "a",
         "\xEF\xBB\xBF"
         "a"},  // the mark stays a character
        {"\xFF\xFE-N\x87"
         "e=\xD8\0\xDE\n\0"s,
         "中文" + kEmoji + "\n"},                                     // UTF-16 LE
        {"\xFE\xFFN-e\x87\xD8=\xDE\0\0\n"s, "中文" + kEmoji + "\n"},  // UTF-16 BE
        {"\xFF\xFE\x00\xD8"
         "a"s,
         kReplacement + kReplacement},  // lone surrogate, odd byte
        {kZhongWenUtf8 + "\xFF" + kZhongWenUtf8, kZhongWenUtf8 + kReplacement + kZhongWenUtf8},
    };
    for (const auto& [bytes, utf8] : cases) {
        const GbkText gbk = decodeInput(bytes);
        EXPECT_EQ(gbkToUtf8(gbk.bytes, gbk.placeholders), utf8) << ::testing::PrintToString(bytes);
    }

    // Forced UTF-8 on bytes that are not: each broken sequence one U+FFFD
    // (D6 starts a sequence that D0 cannot go on with, and so on).
    const GbkText forced = decodeInput(kZhongWen, InputEncoding::utf8);
    EXPECT_EQ(gbkToUtf8(forced.bytes, forced.placeholders),
              kReplacement + kReplacement + kReplacement + kReplacement);
    EXPECT_EQ(forced.invalidSequences, 4u);
    EXPECT_FALSE(forced.validUtf8);
}

TEST(TextCodec, BrokenUtf8IsOneReplacementPerSequence) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\xE4\xB8"
         "b",
         "a" + kReplacement + "b"},  // cut short: one
        {"\xF0\x9F\x98", kReplacement},
        {"\xC0\x80", kReplacement + kReplacement},  // overlong: no start of a sequence
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // surrogate
        {"\x80\x80", kReplacement + kReplacement},
        {"\xE4\xB8\xE4\xB8\xAD", kReplacement + "\xE4\xB8\xAD"},
    };
    for (const auto& [bytes, utf8] : cases) {
        GbkText gbk;
        appendUtf8AsGbk(bytes, gbk);
        EXPECT_EQ(gbkToUtf8(gbk.bytes, gbk.placeholders), utf8) << ::testing::PrintToString(bytes);
        EXPECT_FALSE(gbk.validUtf8);
    }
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

// A lead byte followed by a byte that cannot be a second byte is broken on
// its own, and that byte is read as itself: nothing after it is lost.
TEST(TextCodec, BrokenGbkLosesNothingAfterIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\xCE\"b\n", "a" + kReplacement + "\"b\n"},
        {"\xD6\xD0\xCE\n\xCE\xC4\n", "\xE4\xB8\xAD" + kReplacement + "\n\xE6\x96\x87\n"},
        {"\xCE\r\n", kReplacement + "\r\n"},
        {"\xD6\x7F", kReplacement + "\x7F"},
        {"\x80"
         "A",
         kReplacement + "A"},
        {"\xD6\xD0\xFF\xFF", "\xE4\xB8\xAD" + kReplacement + kReplacement},
        {"a\xD6", "a" + kReplacement},
    };
    for (const auto& [gbk, utf8] : cases) {
        EXPECT_EQ(gbkToUtf8(gbk), utf8) << ::testing::PrintToString(gbk);
        // Read from outside, the engine never sees the broken byte.
        const GbkText input = decodeInput(gbk, InputEncoding::gbk);
        EXPECT_EQ(gbkToUtf8(input.bytes, input.placeholders), utf8)
            << ::testing::PrintToString(gbk);
        EXPECT_EQ(std::count(input.bytes.begin(), input.bytes.end(), '\n'),
                  std::count(gbk.begin(), gbk.end(), '\n'));
        EXPECT_GT(input.invalidSequences, 0u) << ::testing::PrintToString(gbk);
    }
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
        EXPECT_EQ(gbkToUtf8(gbk), utf8);
        const GbkText input = decodeInput(gbk, InputEncoding::gbk);
        EXPECT_EQ(gbkToUtf8(input.bytes, input.placeholders), utf8);
        // ... travel as symbols like every other private-use character ...
        EXPECT_TRUE(isSymbolPlaceholder(input.bytes));
        // ... and come back as placeholders that restore them.
        const GbkText again = utf8ToGbk(utf8);
        EXPECT_EQ(gbkToUtf8(again.bytes, again.placeholders), utf8);
        // GBK output gives them their own codes again.
        std::string out;
        EXPECT_EQ(appendGbkAsOutsideGbk(again.bytes, again.placeholders, false, out), 0u);
        EXPECT_EQ(out, gbk);
    }
}

// GBK output never writes a placeholder's private code: what GBK cannot hold
// becomes '?', counted; a byte-order mark is no character of the text.
TEST(TextCodec, GbkOutputNamesWhatItCannotHold) {
    const GbkText text = utf8ToGbk("\xEF\xBB\xBF\xE4\xB8\xAD" + kEmoji + "a\r\n" + kJi + kEmoji);
    const std::string mark = utf8ToLastingGbk(kMAcute);
    std::string out;
    EXPECT_EQ(appendGbkAsOutsideGbk(text.bytes + mark, text.placeholders, true, out), 4u);
    EXPECT_EQ(out, "\xD6\xD0?a\n???");
    out.clear();
    EXPECT_EQ(appendGbkAsOutsideGbk(kZhongWen + "\r\n\xD6", {}, false, out), 0u);
    EXPECT_EQ(out, kZhongWen + "\r\n\xD6");
}

// The engine's codes for the capital marked vowels GBK lacks travel both
// ways as the capitals, alone or with a combining mark; GBK output gets the
// lower-case letter, which it holds.
TEST(TextCodec, CapitalMarkedVowelsHaveCodesOfTheirOwn) {
    const std::string capitals = "\xC3\x80\xC7\x95\xC3\x8A";  // À Ǖ Ê
    const GbkText gbk = utf8ToGbk(capitals + "i");
    EXPECT_EQ(gbk.bytes, "\xA8\xED\xA8\xFE\xA8\xC4i");
    EXPECT_TRUE(gbk.placeholders.empty());
    EXPECT_EQ(gbkToUtf8(gbk.bytes), capitals + "i");
    std::string out;
    EXPECT_EQ(appendGbkAsOutsideGbk(gbk.bytes, {}, false, out), 0u);
    EXPECT_EQ(out, "\xA8\xA4\xA8\xB5\xA8\xBAi");           // à ǖ ê
    const GbkText marked = utf8ToGbk("\xC3\x80\xCC\x81");  // À + U+0301
    std::string markedOut;
    appendGbkAsOutsideGbk(marked.bytes, marked.placeholders, false, markedOut);
    EXPECT_EQ(gbkToUtf8(marked.bytes, marked.placeholders), "\xC3\x80\xCC\x81");
    EXPECT_EQ(markedOut.substr(0, 2), "\xA8\xA4");
}

// UTF-16 cut into blocks anywhere (inside a unit, between the halves of a
// surrogate pair) reads as it does whole.
TEST(TextCodec, Utf16ReadsTheSameInAnyBlocks) {
    const std::string bytes =
        "-N\x87"
        "e=\xD8\0\xDE\n\0a\0"s;  // 中文😀\na, LE
    std::string whole;
    Utf16Reader reader(false);
    reader.append(bytes, whole);
    reader.finish(whole);
    EXPECT_EQ(whole, "中文" + kEmoji + "\na");
    for (std::size_t block = 1; block < 5; ++block) {
        std::string pieces;
        Utf16Reader pieceReader(false);
        for (std::size_t i = 0; i < bytes.size(); i += block)
            pieceReader.append(std::string_view(bytes).substr(i, block), pieces);
        pieceReader.finish(pieces);
        EXPECT_EQ(pieces, whole) << block;
        EXPECT_EQ(pieceReader.invalidSequences(), 0u);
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
        "\xD6\r\n",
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
