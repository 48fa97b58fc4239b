// The notation and the option word. The word stored as "Type" (and read by
// the engine's syllable formatter) keeps the 注音符号 choice as a bit; the
// rest of the program decides by the Notation value. This is the one place
// that maps one to the other.
#pragma once

#include <cstdint>

#include "conversion/notation.h"
#include "reading/conversion_flags.h"

namespace orv {

// What chooses the notation besides the option word: kana mode, the
// dialog's Wubi box with "WubiVer", and its 澜星注式 box.
struct NotationSwitches {
    bool kanaMode = false;
    bool wubiCodes = false;
    int wubiVer = 1;
    bool altNotation = false;
};

// The notation of `optionWord` with `switches`: chooseNotation's rule, and
// where that leaves pinyin, 注音符号 when the word asks for it. Without
// switches: pinyin or 注音符号, as the word alone says.
constexpr Notation notationOf(std::uint32_t optionWord, const NotationSwitches& switches = {}) {
    const Notation chosen = chooseNotation(switches.kanaMode, switches.wubiCodes, switches.wubiVer,
                                           switches.altNotation);
    if (chosen == Notation::pinyin && (optionWord & flag::bopomofo)) return Notation::bopomofo;
    return chosen;
}

// `optionWord` with the bit of `notation`: set for 注音符号, cleared for
// pinyin. Kana, Wubi and 澜星注式 do not read it and leave it as the word
// has it, so the 注音符号 choice outlasts them and is stored with the word.
constexpr std::uint32_t flagsFor(Notation notation, std::uint32_t optionWord) {
    if (notation == Notation::bopomofo) return optionWord | flag::bopomofo;
    if (notation == Notation::pinyin) return optionWord & ~flag::bopomofo;
    return optionWord;
}

}  // namespace orv
