#include "kana/kana_text.h"

namespace orv::kana {

bool isKana(unsigned code) {
    return (code >= 0xA4A1 && code <= 0xA4F3)     // ぁ..ん
           || (code >= 0xA5A1 && code <= 0xA5F6)  // ァ..ヶ
           || code == 0xA960;                     // ー
}

bool isKanji(unsigned code) {
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFF;
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    const bool gb2312 = lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1;  // GBK/2
    const bool gbk3 = lead >= 0x81 && lead <= 0xA0;                     // GBK/3
    const bool gbk4 = lead >= 0xAA && lead <= 0xFE && trail <= 0xA0;    // GBK/4
    return gb2312 || gbk3 || gbk4 || code == 0xA1A9 || code == 0xA965 || code == 0xA996;
}

bool isSokuon(unsigned code) {
    return code == 0xA4C3 || code == 0xA5C3;
}

bool isSyllabicN(unsigned code) {
    return code == 0xA4F3 || code == 0xA5F3;
}

}  // namespace orv::kana
