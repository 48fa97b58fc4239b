// Any text with any option word, notation and switches converts without
// reading outside its buffers, and gives what the plain reference walk
// gives, polyphonic characters met included: converted whole through the
// public entry (now and then: setting up a converter takes longer than
// these short texts take to convert), whole through a part converter, and cut after its line feeds
// into parts converted one after another by that converter.
//
// The input is four bytes of option word, one byte of switches (notation,
// the sandhi switches, the replacement rules, the brackets, the public
// entry), then the text.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/converter.h"
#include "dictionary/char_dictionary.h"
#include "dictionary/dictionary_loader.h"
#include "engine/reference_walk.h"
#include "gbk_chars.h"
#include "text/text_parts.h"

namespace {

#define YIN "\xD2\xF8"    // 银
#define HANG "\xD0\xD0"   // 行
#define CHANG "\xB3\xA4"  // 长
#define ZHANG "\xD5\xC5"  // 张 (no line in the tables)

// Characters with one and several readings, phrases of two to four
// characters, a character listed twice, 一 and 不, the third-tone list, both
// Wubi versions, 注音符号 and the alternative tables.
orv::CharDictionary makeDictionary() {
    orv::CharDictionary dict;
    dict.charReadings =
        ZHONG "zhong1\n" WEN "wen2\n" YIN "yin2\n" HANG " xing2\r\n" JIA "jia1\n" GE "ge4\n" YI
              "yi1\n" QI "qi1\n" BA "ba1\n" BU "bu4\n" HAO "hao3\n" DE "de\n" KAN "kan4\n" CHANG
              "chang2\n" MEI "mei3\n" NI "ni3\n" TIAN "tian1\r\n" CHANG "zhang3\n" DA "da4";
    dict.polyphonePhrases[HANG] = "\nhang2 " YIN HANG " " HANG CHANG " " HANG HANG
                                  "hang2\nxing2 " HANG "x " YI HANG "\nheng2 " DA HANG DA;
    dict.polyphonePhrases[CHANG] =
        "\nzhang3 " HANG CHANG " " CHANG DA "\nchang2 " CHANG CHANG "chang2";
    dict.polyphonePhrases[KAN] = "\nkan4 " KAN KAN "kan5 " HAO KAN;
    dict.polyphonePhrases[YI] = "\nyi1 " YI GE " " DA YI;
    dict.polyphonePhrases[HAO] = "\nhao4 " HAO "\r\n" DA "\nhao3 " NI HAO " " HAO KAN;
    dict.polyphonePhrases[MEI] = "\nmei3 " MEI GE;
    dict.polyphonePhrases[DE] = "\ndi2 " DE DA "\n" DE " " DE HAO;
    dict.polyphonePhrases[YIN] = "\n" YIN HANG CHANG;
    dict.polyphonePhrases[ZHANG] = "\nzhang1 " ZHANG DA;
    dict.thirdToneSandhi = MEI HAO "\r\n" NI HAO " " HAO MEI LEAD NI;
    dict.wubiCodes = ZHONG " khk,khk\r\n" JIA " peu,pe\r\n" WEN " yygy\r\n" HANG " tfhh,tgs\r\n" YI
                           " gggg,ggll\r\n" DE "\n" HAO " vbg,vbg";
    dict.bopomofo = {{"zhong", BPMF_ZH BPMF_U BPMF_ENG},
                     {"hao", BPMF_H BPMF_AO},
                     {"mei", BPMF_M "\xA8\xDF"},
                     {"wen", BPMF_U BPMF_EN}};
    dict.altCharReadings = ZHONG "zung1\n" HANG "hong4\n" HANG "haang4\n" YIN "ngan4\r\n" JIA
                                 " gaa1\n" YI "jat1\n" BU "bat1\n" KAN "hon3\n" DA "daai6";
    dict.altPolyphonePhrases = "." HANG "\nhong4 " YIN HANG "\nhaang4 " HANG HANG "hang4 " HANG
                               "x\n." KAN "\nhon1 " KAN KAN "hon3\n." HANG "\nhang6 " DA HANG "\n";
    orv::reindex(dict);
    return dict;
}

// Replacement rule sets: none, short ones, and rules that make readings long
// enough to overflow the buffer a run of readings is gathered in.
const std::vector<std::string> kRuleSets[] = {
    {},
    {"ng", "", "a", "aa"},
    {"zh", std::string(300, 'z'), "hang", std::string(1100, 'h'), ZHANG, "zh?", "i", "I"},
    {"1", "\xA8\xA2", "o", "(", ")", "\r\n"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orv::CharDictionary dict = makeDictionary();
    if (size < 5) return 0;
    std::uint32_t flags;
    std::memcpy(&flags, data, 4);
    flags &= 0xFFFF;
    const std::uint8_t mode = data[4];
    const std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);

    orv::EngineSwitches switches;
    constexpr orv::Notation kNotations[] = {orv::Notation::pinyin, orv::Notation::altNotation,
                                            orv::Notation::wubi86, orv::Notation::wubi98};
    switches.notation = kNotations[mode & 3];
    switches.thirdToneSandhi = mode & 4;
    switches.yiQiBaBu = mode & 8;
    switches.replacementRules = kRuleSets[(mode >> 4) & 3];
    switches.replacementOn = !switches.replacementRules.empty();
    if (mode & 64) {
        switches.markLeft = "\xA1\xBE";  // 【】
        switches.markRight = "\xA1\xBF";
    }

    std::string expectedChars;
    const orv::ConversionContext referenceCtx{dict, switches, nullptr, nullptr, &expectedChars};
    const std::string expected = orv::reference::convert(referenceCtx, text, flags);

    if (mode & 128) {
        std::string out, chars;
        const orv::ConversionContext ctx{dict, switches, nullptr, nullptr, &chars};
        if (switches.notation == orv::Notation::altNotation)
            orv::convertAltNotation(ctx, text, flags, out);
        else
            orv::convertVavaza(ctx, text, flags, out);
        if (out != expected || chars != expectedChars) __builtin_trap();
    }

    orv::PartConverter parted(dict, switches, flags);
    auto convertParts = [&](const std::vector<std::size_t>& cuts, std::string& chars) {
        std::string joined, piece;
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            std::string pieceChars;
            const orv::ConversionContext partCtx{dict, switches, nullptr, nullptr, &pieceChars};
            parted.convert(partCtx, orv::TextPart{text, cuts[k], cuts[k + 1]}, piece);
            joined += piece;
            chars += pieceChars;
        }
        return joined;
    };
    std::string wholeChars;
    if (convertParts({0, text.size()}, wholeChars) != expected || wholeChars != expectedChars)
        __builtin_trap();
    // Cut after its line feeds, the parts give the whole text's result.
    std::string partChars;
    if (convertParts(orv::cutAtLineEnds(text, text.size()), partChars) != expected ||
        partChars != expectedChars)
        __builtin_trap();
    return 0;
}
