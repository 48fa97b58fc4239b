// The text every path from the user back to the user must bring back whole:
// characters GBK has no code for (an emoji beyond the BMP, a CJK extension B
// character, a combining acute after a Latin letter and after a hanzi) among
// hanzi that get readings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orv::test {

inline constexpr std::string_view kEmoji = "\xF0\x9F\x98\x80";  // 😀 U+1F600
inline constexpr std::string_view kExtB = "\xF0\xA0\xAE\xB7";   // 𠮷 U+20BB7
inline constexpr std::string_view kCombining = "\xCC\x81";      // U+0301
inline constexpr std::string_view kDecomposedE = "e\xCC\x81";   // é as e + U+0301

// 中😀国𠮷，café 国́人 (é decomposed, the second 国 followed by U+0301).
inline const std::string kOutsideGbkText =
    std::string("\xE4\xB8\xAD") + std::string(kEmoji) + "\xE5\x9B\xBD" + std::string(kExtB) +
    "\xEF\xBC\x8C"
    "caf" +
    std::string(kDecomposedE) + " \xE5\x9B\xBD" + std::string(kCombining) + "\xE4\xBA\xBA";

// `utf8` (valid) as UTF-16 with its byte-order mark, as a file or a stream
// saved by another program holds it.
inline std::string utf16WithByteOrderMark(std::string_view utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](unsigned u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unsigned cp = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += length;
        if (cp < 0x10000) {
            unit(cp);
        } else {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// The characters outside GBK of `utf8`, in the order met.
inline std::vector<std::string_view> outsideGbkMarks(std::string_view utf8) {
    std::vector<std::string_view> found;
    for (std::size_t at = 0; at < utf8.size();) {
        bool hit = false;
        for (std::string_view mark : {kEmoji, kExtB, kCombining}) {
            if (utf8.substr(at).starts_with(mark)) {
                found.push_back(mark);
                at += mark.size();
                hit = true;
                break;
            }
        }
        if (!hit) ++at;
    }
    return found;
}

// Every line of `utf8` that holds any of the test text's characters outside
// GBK holds all of them, in their order, the acute still right after its e,
// and at least one line holds them (a result in two lines, readings over
// hanzi, holds them in both). Line ends are LF or CR LF.
inline ::testing::AssertionResult keepsOutsideGbk(std::string_view utf8) {
    const std::vector<std::string_view> expected = outsideGbkMarks(kOutsideGbkText);
    int linesWithThem = 0;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view line = utf8.substr(start, end - start);
        const std::vector<std::string_view> marks = outsideGbkMarks(line);
        if (!marks.empty()) {
            ++linesWithThem;
            if (marks != expected)
                return ::testing::AssertionFailure()
                       << "characters outside GBK lost or moved in the line \"" << line << "\"";
            const std::size_t e = line.find(kDecomposedE);
            if (e == std::string_view::npos)
                return ::testing::AssertionFailure()
                       << "the acute was parted from its e in \"" << line << "\"";
            // The hanzi's acute between 国 (or its reading) and 人 (or its).
            std::string lower(line);  // readings may be capitalised
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            const std::size_t acute = lower.rfind(kCombining);
            const std::size_t afterE = e + kDecomposedE.size();
            const std::string_view before =
                std::string_view(lower).substr(afterE, acute > afterE ? acute - afterE : 0);
            const std::string_view after = std::string_view(lower).substr(acute);
            if ((before.find("\xE5\x9B\xBD") == std::string_view::npos &&
                 before.find("guo") == std::string_view::npos) ||
                (after.find("\xE4\xBA\xBA") == std::string_view::npos &&
                 after.find("ren") == std::string_view::npos))
                return ::testing::AssertionFailure()
                       << "the acute after 国 moved away from it in \"" << line << "\"";
            if (acute == 0 || lower[acute - 1] == ' ' || lower[acute - 1] == '\t')
                return ::testing::AssertionFailure()
                       << "a blank parts the acute from 国 in \"" << line << "\"";
        }
        start = end + 1;
    }
    if (linesWithThem == 0)
        return ::testing::AssertionFailure()
               << "no characters outside GBK left in \"" << utf8 << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace orv::test
