// Any text with any option word converts without reading outside its
// buffers, and a text without Chinese characters in reading-only layout comes
// back byte for byte.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/converter.h"
#include "dictionary/char_dictionary.h"
#include "dictionary/dictionary_loader.h"
#include "reading/conversion_flags.h"
#include "text/text_parts.h"

namespace {

orv::CharDictionary makeDictionary() {
    orv::CharDictionary dict;
    // 中 zhong1, 文 wen2, 行 xing2, 一 yi1, 不 bu4, 个 ge4
    dict.charReadings =
        "\xD6\xD0zhong1\r\n\xCE\xC4wen2\r\n\xD0\xD0xing2\r\n\xD2\xBByi1\r\n\xB2\xBB"
        "bu4\r\n\xB8\xF6ge4\r\n";
    // 行: hang2 in 银行 and 行行 (second hang2), xing2 in 行走
    orv::parsePhraseText(
        ".\xD0\xD0\r\nhang2 \xD2\xF8\xD0\xD0 \xD0\xD0\xD0\xD0hang2\r\nxing2 \xD0\xD0\xD7\xDF\r\n",
        dict.polyphonePhrases);
    dict.altCharReadings = "\xD6\xD0zung1\r\n\xD0\xD0hang4\r\n\xD0\xD0hong4\r\n";
    dict.altPolyphonePhrases = ".\xD0\xD0\r\nhong4 \xD2\xF8\xD0\xD0\r\n";
    dict.wubiCodes = "\xD6\xD0 khk,khk\r\n\xCE\xC4 yygy,yygy";
    orv::parseBopomofoText("zhong\t\xA8\xD3\xA8\xDA\xA8\xE3\nwen\t\xA8\xDA\xA8\xE4", dict.bopomofo);
    dict.thirdToneSandhi = "\xD6\xD0\xCE\xC4";
    orv::reindex(dict);
    return dict;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orv::CharDictionary dict = makeDictionary();
    if (size < 5) return 0;
    std::uint32_t flags;
    std::memcpy(&flags, data, 4);
    const std::uint8_t mode = data[4];
    const std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);

    orv::EngineSwitches switches;
    constexpr orv::Notation kNotations[] = {orv::Notation::pinyin, orv::Notation::altNotation,
                                            orv::Notation::wubi86, orv::Notation::wubi98};
    switches.notation = kNotations[mode & 3];
    switches.thirdToneSandhi = mode & 8;
    switches.yiQiBaBu = mode & 16;
    switches.replacementOn = mode & 32;
    switches.replacementRules = {"ng", "", "a", "aa"};
    std::string polyphones;
    const orv::ConversionContext ctx{dict, switches, nullptr, nullptr, &polyphones};
    std::string out;
    if (switches.notation == orv::Notation::altNotation)
        orv::convertAltNotation(ctx, text, flags, out);
    else
        orv::convertVavaza(ctx, text, flags, out);

    // Cut at line ends, the parts convert to the same text as the whole.
    if (!(flags & orv::flag::traditional)) {
        const std::vector<std::size_t> cuts = orv::cutAtLineEnds(text, 3);
        std::string joined, piece;
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            const orv::ConversionContext partCtx{dict, switches, nullptr, nullptr, nullptr};
            const orv::TextPart part{text, cuts[k], cuts[k + 1]};
            if (switches.notation == orv::Notation::altNotation)
                orv::convertAltNotationPart(partCtx, part, flags, piece);
            else
                orv::convertVavazaPart(partCtx, part, flags, piece);
            joined += piece;
        }
        if (joined != out) __builtin_trap();
    }

    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    constexpr std::uint32_t kChanging = orv::flag::hanziOnly | orv::flag::segmentation |
                                        orv::flag::twoLineLayouts | orv::flag::spaces;
    if (ascii && !(flags & kChanging) && switches.notation != orv::Notation::altNotation &&
        out != text)
        __builtin_trap();
    return 0;
}
