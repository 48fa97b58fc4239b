// Capital tone-marked vowels. GBK holds the tone-marked pinyin vowels in
// lower case only (A8A1..A8B8, and ê at A8BA), yet a capitalised reading
// that begins with one ("Èr", "Ài") needs its capital. The engine writes
// each capital as a code of row A8 that GBK leaves empty; the text boundary
// turns those codes into the capital letters and back, and writes the lower
// case letter where the outside world wants GBK. Every such code is one
// column wide, as the lower-case letters are.
#pragma once

namespace orv {

struct MarkedCapital {
    unsigned code;       // the engine's code for the capital
    unsigned lowerCode;  // GBK's code of the lower-case letter
    char32_t codePoint;  // the capital letter
};

// ā á ǎ à ē é ě è ī í ǐ ì ō ó ǒ ò ū ú ǔ ù ǖ ǘ ǚ ǜ in GBK's order, then ê.
inline constexpr MarkedCapital kMarkedCapitals[] = {
    {0xA8EA, 0xA8A1, U'\u0100'}, {0xA8EB, 0xA8A2, U'\u00C1'}, {0xA8EC, 0xA8A3, U'\u01CD'},
    {0xA8ED, 0xA8A4, U'\u00C0'}, {0xA8EE, 0xA8A5, U'\u0112'}, {0xA8EF, 0xA8A6, U'\u00C9'},
    {0xA8F0, 0xA8A7, U'\u011A'}, {0xA8F1, 0xA8A8, U'\u00C8'}, {0xA8F2, 0xA8A9, U'\u012A'},
    {0xA8F3, 0xA8AA, U'\u00CD'}, {0xA8F4, 0xA8AB, U'\u01CF'}, {0xA8F5, 0xA8AC, U'\u00CC'},
    {0xA8F6, 0xA8AD, U'\u014C'}, {0xA8F7, 0xA8AE, U'\u00D3'}, {0xA8F8, 0xA8AF, U'\u01D1'},
    {0xA8F9, 0xA8B0, U'\u00D2'}, {0xA8FA, 0xA8B1, U'\u016A'}, {0xA8FB, 0xA8B2, U'\u00DA'},
    {0xA8FC, 0xA8B3, U'\u01D3'}, {0xA8FD, 0xA8B4, U'\u00D9'}, {0xA8FE, 0xA8B5, U'\u01D5'},
    {0xA8C1, 0xA8B6, U'\u01D7'}, {0xA8C2, 0xA8B7, U'\u01D9'}, {0xA8C3, 0xA8B8, U'\u01DB'},
    {0xA8C4, 0xA8BA, U'\u00CA'},
};

// The capital's code for GBK's lower-case marked vowel `lowerCode`, or 0.
constexpr unsigned markedCapitalOf(unsigned lowerCode) {
    for (const MarkedCapital& c : kMarkedCapitals)
        if (c.lowerCode == lowerCode) return c.code;
    return 0;
}

// GBK's lower-case code for the capital's code `code`, or 0.
constexpr unsigned markedLowerOf(unsigned code) {
    for (const MarkedCapital& c : kMarkedCapitals)
        if (c.code == code) return c.lowerCode;
    return 0;
}

}  // namespace orv
