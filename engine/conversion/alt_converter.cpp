// The 澜星注式 converter: readings are shown as stored, with case and the
// replacement rules as the only changes.
#include "conversion_walk.h"
#include "reading/polyphone.h"
#include "reading/replacement_rules.h"
#include "reading/syllable.h"

namespace orv {

namespace {

void finishAltReading(const Walk& walk, std::string& r) {
    applyCaseStep(r, walk.flags & ~flag::letterForms);
    if ((walk.flags & flag::firstLetter) && !r.empty() && !gbk::isLeadByte(r[0])) r.resize(1);
    if (walk.ctx.switches.replacementOn)
        applyReplacementRules(r, walk.ctx.switches.replacementRules);
}

std::size_t convertAltChinese(Walk& walk, std::string_view text, std::size_t i) {
    const CharDictionary& dict = walk.ctx.dict;
    const std::string_view ch = text.substr(i, 2);

    std::optional<std::string_view> raw;
    std::optional<PolyphoneReading> phrase;
    if (findInTable(dict.altCharIndex, ch) != gbk::npos) {
        // A character listed more than once has several readings.
        if (walk.ctx.polyphoneChars && dict.altCharIndex.repeated(gbk::code(ch, 0)))
            walk.ctx.polyphoneChars->append(ch);
        phrase = resolvePolyphone(dict, PhraseTable::alt, ch, text, i, walk.ctx.polyphoneChars);
        if (phrase)
            raw = phrase->reading;
        else
            raw = tableLine(dict.altCharIndex, dict.altCharReadings, ch);
    }
    std::string r = raw ? std::string(gbk::trim(*raw)) : std::string(ch);
    finishAltReading(walk, r);
    walk.emitReading(ch, r);
    if (phrase && !phrase->second.empty()) {
        std::string second(gbk::trim(phrase->second));
        finishAltReading(walk, second);
        walk.emitReading(ch, second);
        return 4;
    }
    return 2;
}

}  // namespace

void convertAltNotationPart(const ConversionContext& ctx, const TextPart& part, std::uint32_t flags,
                            std::string& output) {
    auto asciiCase = [flags](char c, bool afterAlnum) {
        const bool lower = c >= 'a' && c <= 'z';
        if (flags & flag::allCaps) return lower ? static_cast<char>(c - 32) : c;
        // Only the first letter of a word goes up; a Chinese character before
        // it counts as a word boundary.
        if (flags & flag::capitalize) return lower && !afterAlnum ? static_cast<char>(c - 32) : c;
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    };
    walkText(ctx, part, flags, output, nullptr, convertAltChinese, asciiCase);
}

bool convertAltNotation(const ConversionContext& ctx, std::string_view input, std::uint32_t flags,
                        std::string& output) {
    std::string storage;
    const std::string_view text = simplifiedInput(ctx, input, flags, storage);
    convertAltNotationPart(ctx, TextPart{text, 0, text.size()}, flags, output);
    return true;
}

}  // namespace orv
