// What a conversion writes for each Chinese character. Decided once from the
// dialog's check boxes and the settings; every caller converts by this value.
#pragma once

namespace orv {

enum class Notation {
    pinyin,       // pinyin letters
    bopomofo,     // 注音符号 for the same readings
    altNotation,  // 澜星注式 from the alternative tables
    wubi86,       // Wubi-86 input codes
    wubi98,       // Wubi-98 input codes
    kana,         // Japanese kana or romaji, from the input-method layer
};

// The dialog's rule: kana mode wins; then Wubi codes (check box 输出五笔编码,
// version "WubiVer": 1 is Wubi-86, any other value Wubi-98); then 澜星注式
// (check box 输出澜星注式); else pinyin, which the 注音符号 choice may turn
// into Notation::bopomofo (see settings/option_notation.h).
constexpr Notation chooseNotation(bool kanaMode, bool wubiChecked, int wubiVer, bool altChecked) {
    if (kanaMode) return Notation::kana;
    if (wubiChecked) return wubiVer == 1 ? Notation::wubi86 : Notation::wubi98;
    return altChecked ? Notation::altNotation : Notation::pinyin;
}

// Pinyin and 注音符号 are the same readings from the standard tables; the
// user's corrections and the third-tone sandhi list apply to both.
constexpr bool readsStandardTables(Notation n) {
    return n == Notation::pinyin || n == Notation::bopomofo;
}

constexpr bool isWubi(Notation n) {
    return n == Notation::wubi86 || n == Notation::wubi98;
}

// The "WubiVer" value a Wubi notation stands for (1 or 2), 0 for the others.
constexpr int wubiVersionOf(Notation n) {
    return n == Notation::wubi86 ? 1 : n == Notation::wubi98 ? 2 : 0;
}

}  // namespace orv
