#include "reading/sandhi.h"

#include <algorithm>

#include "text/gbk.h"

namespace orv {

namespace {

constexpr std::string_view kYiQiBaBu = "\xD2\xBB\xC6\xDF\xB0\xCB\xB2\xBB";  // 一七八不

// A一A / A不A: the characters on both sides are equal.
bool isRepeatPattern(std::string_view window, std::string_view text, std::ptrdiff_t prevPos) {
    if (prevPos < 0) return false;
    const auto prev = static_cast<std::size_t>(prevPos);
    return gbk::equalsIgnoreAsciiCase(text.substr(prev, 2), window.substr(2, 2));
}

}  // namespace

std::optional<std::string> applyYiQiBaBu(const CharDictionary& dict, std::string_view window,
                                         std::string_view text, std::ptrdiff_t prevPos,
                                         bool sandhiOn) {
    if (window.size() != 4) return std::nullopt;
    const std::size_t which = gbk::find(kYiQiBaBu, window.substr(0, 2));
    if (which == gbk::npos) return std::nullopt;

    const auto line = tableLine(dict.charIndex, dict.charReadings, window.substr(2, 2));
    if (!line) return std::nullopt;
    std::string_view next = *line;
    while (!next.empty() && gbk::isSpace(next.back()))
        next.remove_suffix(1);
    if (next.empty() || next.back() < '0' || next.back() > '5') return std::nullopt;
    const char d = next.back();

    switch (which) {
        case 0:  // 一
            if (isRepeatPattern(window, text, prevPos)) return "yi5";
            if (!sandhiOn) return "yi1";
            if (d == '4') return "yi2";
            if (d == '0' || d == '5') return "yi1";
            return "yi4";
        case 2:  // 七
            return sandhiOn && d == '4' ? "qi2" : "qi1";
        case 4:  // 八
            return sandhiOn && d == '4' ? "ba2" : "ba1";
        default:  // 不
            if (isRepeatPattern(window, text, prevPos)) return "bu5";
            return sandhiOn && d == '4' ? "bu2" : "bu4";
    }
}

void changeThirdTone(std::string& reading) {
    std::replace(reading.begin(), reading.end(), '3', '2');
}

}  // namespace orv
