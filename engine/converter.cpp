#include "converter.h"

#include "conversion_flags.h"
#include "conversion_walk.h"
#include "gbk.h"
#include "polyphone.h"
#include "replacement_rules.h"
#include "sandhi.h"
#include "syllable.h"
#include "wubi.h"

namespace orv {

namespace {

void finishReading(const Walk& walk, std::string& r) {
    applyCaseStep(r, walk.flags);
    applyFirstLetterStep(r, walk.flags);
    if (walk.ctx.switches.replacementOn)
        applyReplacementRules(r, walk.ctx.switches.replacementRules);
}

// A reading from the tables: sandhi, tone notation, digits, then the rest.
std::string formatTableReading(const Walk& walk, std::string_view raw, std::string_view window) {
    std::string r(gbk::trim(raw));
    if (walk.ctx.switches.thirdToneSandhi && window.size() == 4)
        applyThirdToneSandhi(r, window, walk.ctx.dict.thirdToneSandhi);
    applyToneSteps(r, walk.flags, walk.ctx.dict.bopomofo);
    finishReading(walk, r);
    return r;
}

// Returns the bytes consumed: 2, or 4 when a following equal character was
// read from the same phrase.
std::size_t convertChinese(Walk& walk, std::string_view text, std::size_t i) {
    const CharDictionary& dict = walk.ctx.dict;
    const std::string_view ch = text.substr(i, 2);
    const std::string_view next = nextChar(text, i + 2);
    const std::string_view window = next.empty() ? std::string_view() : text.substr(i, 4);

    if (walk.ctx.switches.wubiVersion != 0) {
        std::string r = wubiCode(dict, ch, walk.ctx.switches.wubiVersion);
        finishReading(walk, r);
        walk.emitReading(ch, r);
        return 2;
    }

    const std::size_t tablePos = findInTable(dict.charIndex, ch);
    if (tablePos == gbk::npos) {
        std::string r(ch);
        finishReading(walk, r);
        walk.emitReading(ch, r);
        return 2;
    }

    auto phrase =
        resolvePolyphone(dict, PhraseTable::standard, ch, text, i, walk.ctx.polyphoneChars);
    std::optional<std::string> raw;
    if (phrase) {
        raw = std::move(phrase->reading);
    } else if (!window.empty()) {
        raw = applyYiQiBaBu(dict, window, text, static_cast<std::ptrdiff_t>(i) - 2,
                            walk.ctx.switches.yiQiBaBu);
    }
    if (!raw) raw = tableLine(dict.charIndex, dict.charReadings, ch);
    if (!raw) {
        std::string r(ch);
        finishReading(walk, r);
        walk.emitReading(ch, r);
        return 2;
    }
    walk.emitReading(ch, formatTableReading(walk, *raw, window));

    if (phrase && !phrase->second.empty()) {
        walk.emitReading(ch, formatTableReading(walk, phrase->second, window));
        return 4;
    }
    return 2;
}

}  // namespace

bool convertVavaza(const ConversionContext& ctx, std::string_view input, std::uint32_t flags,
                   std::string& output) {
    walkText(ctx, input, flags, output, ctx.progress, convertChinese,
             [](char c, bool) { return c; });
    return true;
}

}  // namespace orv
