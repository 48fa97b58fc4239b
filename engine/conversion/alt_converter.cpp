// The 澜星注式 converter: readings are shown as stored, with case and the
// replacement rules as the only changes.
#include "alt_converter.h"

#include <functional>

#include "conversion_lookups.h"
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

// A stored form as it is shown.
std::string finished(const Walk& walk, std::string_view raw) {
    std::string r(raw);
    finishAltReading(walk, r);
    return r;
}

}  // namespace

std::size_t AltConverter::operator()(Walk& walk, std::string_view text, std::size_t i) {
    const CharDictionary& dict = walk.ctx.dict;
    const std::string_view ch = text.substr(i, 2);
    const unsigned code = gbk::code(ch, 0);
    const CharFacts& facts = lookups_.facts(code);
    if (!facts.inTable) {
        walk.emitReading(ch, cache_.byChar(code, [&] { return finished(walk, ch); }));
        return 2;
    }
    // A character listed more than once has several readings.
    if (walk.ctx.polyphoneChars && dict.altCharIndex.repeated(code))
        walk.ctx.polyphoneChars->append(ch);
    std::optional<PolyphoneReading> phrase;
    if (!facts.records.empty())
        phrase =
            resolveFromRecords(facts.records, facts.windows, ch, text, i, walk.ctx.polyphoneChars);
    if (!phrase) {
        // Without a line end after it the character stands for itself.
        walk.emitReading(ch, cache_.byChar(code, [&] {
            const auto line = tableLine(dict.altCharIndex, dict.altCharReadings, ch);
            return finished(walk, line ? gbk::trim(*line) : ch);
        }));
        return 2;
    }
    const std::string_view first = gbk::trim(phrase->reading);
    walk.emitReading(ch, cache_.byRaw(first, [&] { return finished(walk, first); }));
    if (!phrase->second.empty()) {
        const std::string_view second = gbk::trim(phrase->second);
        walk.emitReading(ch, cache_.byRaw(second, [&] { return finished(walk, second); }));
        return 4;
    }
    return 2;
}

void convertAltNotationPart(const ConversionContext& ctx, const TextPart& part, std::uint32_t flags,
                            std::string& output) {
    ConversionLookups lookups(ctx.dict, PhraseTable::alt);
    AltConverter(lookups).convert(ctx, part, flags, output);
}

void AltConverter::convert(const ConversionContext& ctx, const TextPart& part, std::uint32_t flags,
                           std::string& output) {
    auto asciiCase = [flags](char c, bool afterAlnum) {
        if (flags & flag::allCaps) return ascii::toUpper(c);
        // Only the first letter of a word goes up; a Chinese character before
        // it counts as a word boundary.
        if (flags & flag::capitalize) return afterAlnum ? c : ascii::toUpper(c);
        return ascii::toLower(c);
    };
    walkText(ctx, part, flags, output, nullptr, std::ref(*this), asciiCase);
}

bool convertAltNotation(const ConversionContext& ctx, std::string_view input, std::uint32_t flags,
                        std::string& output) {
    std::string storage;
    const std::string_view text = simplifiedInput(ctx, input, flags, storage);
    convertAltNotationPart(ctx, TextPart{text, 0, text.size()}, flags, output);
    return true;
}

}  // namespace orv
