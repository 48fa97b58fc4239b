#include "conversion/converter.h"

#include <functional>

#include "alt_converter.h"
#include "conversion_lookups.h"
#include "conversion_walk.h"
#include "quick_kinds.h"
#include "reading/conversion_flags.h"
#include "reading/polyphone.h"
#include "reading/replacement_rules.h"
#include "reading/sandhi.h"
#include "reading/syllable.h"
#include "reading/wubi.h"
#include "reading_cache.h"
#include "reading_run.h"
#include "text/gbk.h"

namespace orv {

namespace {

void finishReading(const Walk& walk, std::string& r) {
    applyCaseStep(r, walk.flags);
    applyFirstLetterStep(r, walk.flags);
    if (walk.ctx.switches.replacementOn)
        applyReplacementRules(r, walk.ctx.switches.replacementRules);
}

// A reading from the tables (trimmed): tone notation, digits, then the rest.
std::string formatTableReading(const Walk& walk, std::string_view raw) {
    std::string r(raw);
    applyToneSteps(r, walk.flags, walk.ctx.dict.bopomofo);
    finishReading(walk, r);
    return r;
}

// A character without a reading (or a Wubi code) goes through the case step
// and the rules only.
std::string formatPlain(const Walk& walk, std::string_view text) {
    std::string r(text);
    finishReading(walk, r);
    return r;
}

}  // namespace

class StandardConverter {
  public:
    StandardConverter(ConversionLookups& lookups, bool thirdToneSandhi)
        : lookups_(lookups), kinds_(lookups_, thirdToneSandhi) {}

    // Returns the bytes consumed: 2, 4 when a following equal character was
    // read from the same phrase, more when a run of characters went out
    // together.
    [[gnu::always_inline]] std::size_t operator()(Walk& walk, std::string_view text,
                                                  std::size_t i) {
        // Most characters give their own reading wherever they stand, and
        // most places of the others start no phrase: one well-predicted
        // branch covers both, right in the walk's loop.
        if (!isWubi(walk.ctx.switches.notation) && readsAlone(walk, text, i)) {
            const std::string_view ch = text.substr(i, 2);
            walk.emitReading(ch, ownReading(walk, ch, gbk::code(ch, 0)));
            // With readings only, the characters that follow and read alone
            // too go out in one piece.
            return (walk.flags & kPlacedLayouts) ? 2 : 2 + appendReadingsAlone(walk, text, i + 2);
        }
        return convertInContext(walk, text, i);
    }

  private:
    // Whether the character at `i` gives its own reading here (see
    // QuickKinds::look), noting it as polyphonic when it is one.
    [[gnu::always_inline]] bool readsAlone(Walk& walk, std::string_view text, std::size_t i) {
        const QuickLook look = kinds_.look(text, i);
        if (look == QuickLook::inContext) return false;
        if (look == QuickLook::alonePolyphone && walk.ctx.polyphoneChars)
            walk.ctx.polyphoneChars->append(text.substr(i, 2));
        return true;
    }

    // Appends the readings of the characters from `i` on that read alone, as
    // emitReading would right after a reading; returns the bytes consumed.
    std::size_t appendReadingsAlone(Walk& walk, std::string_view text, std::size_t i) {
        ReadingRun run(walk.out, walk.flags & flag::spaces);
        std::size_t j = i;
        while (j + 1 < walk.end && gbk::isLeadByte(text[j]) && readsAlone(walk, text, j)) {
            run.add(ownReading(walk, text.substr(j, 2), gbk::code(text, j)));
            j += 2;
        }
        run.flush();
        return j - i;
    }

    // The full rules, right for any character at any place; readsAlone only
    // spares most characters from them.
    [[gnu::noinline]] std::size_t convertInContext(Walk& walk, std::string_view text,
                                                   std::size_t i) {
        const CharDictionary& dict = walk.ctx.dict;
        const std::string_view ch = text.substr(i, 2);
        const unsigned code = gbk::code(ch, 0);
        const int wubi = wubiVersionOf(walk.ctx.switches.notation);
        if (wubi != 0) {
            walk.emitReading(ch, cache_.byChar(code, [&] {
                return formatPlain(walk, wubiCode(dict, ch, wubi));
            }));
            return 2;
        }

        const CharFacts& facts = lookups_.facts(code);
        if (!facts.inTable) {  // it stands for itself, phrase records or not
            walk.emitReading(ch, ownReading(walk, ch, code));
            return 2;
        }
        const std::string_view next = nextChar(text, i + 2);
        const std::string_view window = next.empty() ? std::string_view() : text.substr(i, 4);
        std::optional<PolyphoneReading> phrase;
        if (!facts.records.empty())
            phrase = resolveFromRecords(facts.records, facts.windows, ch, text, i,
                                        walk.ctx.polyphoneChars);
        std::optional<std::string> raw;
        if (phrase) {
            raw = std::move(phrase->reading);
        } else if (!window.empty() && isYiQiBaBu(code)) {
            raw = applyYiQiBaBu(dict, window, text, static_cast<std::ptrdiff_t>(i) - 2,
                                walk.ctx.switches.yiQiBaBu);
        }
        if (phrase && phrase->place && !sandhiApplies(walk, window)) {
            // The same line of the records reads the same wherever it is met.
            walk.emitReading(ch, cache_.byPlace(phrase->place, [&] {
                return formatTableReading(walk, gbk::trim(*raw));
            }));
        } else if (raw) {
            walk.emitReading(ch, chosen(walk, *raw, window));
        } else if (const auto line = sandhiApplies(walk, window)
                                         ? tableLine(dict.charIndex, dict.charReadings, ch)
                                         : std::nullopt) {
            walk.emitReading(ch, chosen(walk, *line, window));
        } else {
            walk.emitReading(ch, ownReading(walk, ch, code));
        }

        if (phrase && !phrase->second.empty()) {
            walk.emitReading(ch, chosen(walk, phrase->second, window));
            return 4;
        }
        return 2;
    }

    // The character's own line of the table; without a line end after it the
    // character stands for itself.
    PaddedReading ownReading(const Walk& walk, std::string_view ch, unsigned code) {
        return cache_.byChar(code, [&] {
            const auto line = tableLine(walk.ctx.dict.charIndex, walk.ctx.dict.charReadings, ch);
            return line ? formatTableReading(walk, gbk::trim(*line)) : formatPlain(walk, ch);
        });
    }

    bool sandhiApplies(const Walk& walk, std::string_view window) {
        return walk.ctx.switches.thirdToneSandhi && window.size() == 4 &&
               lookups_.inThirdToneSandhiList(window);
    }

    // A reading chosen by a phrase, a sandhi rule or the table, with third-tone
    // sandhi for the window applied.
    PaddedReading chosen(const Walk& walk, std::string_view raw, std::string_view window) {
        std::string r(gbk::trim(raw));
        if (sandhiApplies(walk, window)) changeThirdTone(r);
        return cache_.byRaw(r, [&] { return formatTableReading(walk, r); });
    }

    ReadingCache cache_;
    ConversionLookups& lookups_;
    QuickKinds kinds_;
};

std::string_view simplifiedInput(const ConversionContext& ctx, std::string_view input,
                                 std::uint32_t flags, std::string& storage) {
    if (!(flags & flag::traditional) || !ctx.simplifier) return input;
    storage = ctx.simplifier->toSimplified(input);
    return storage;
}

PartConverter::PartConverter(const CharDictionary& dict, const EngineSwitches& switches,
                             std::uint32_t flags)
    : flags_(flags),
      ownLookups_(std::make_unique<ConversionLookups>(
          dict,
          switches.notation == Notation::altNotation ? PhraseTable::alt : PhraseTable::standard)) {
    if (switches.notation != Notation::altNotation)
        standard_ = std::make_unique<StandardConverter>(*ownLookups_, switches.thirdToneSandhi);
    else
        alt_ = std::make_unique<AltConverter>(*ownLookups_);
}

PartConverter::PartConverter(const CharDictionary&, const EngineSwitches& switches,
                             std::uint32_t flags, ConversionLookups& lookups)
    : flags_(flags) {
    if (switches.notation != Notation::altNotation)
        standard_ = std::make_unique<StandardConverter>(lookups, switches.thirdToneSandhi);
    else
        alt_ = std::make_unique<AltConverter>(lookups);
}

PartConverter::~PartConverter() = default;
PartConverter::PartConverter(PartConverter&&) noexcept = default;

void PartConverter::convert(const ConversionContext& ctx, const TextPart& part,
                            std::string& output) {
    if (standard_)
        walkText(ctx, part, flags_, output, ctx.progress, std::ref(*standard_), nullptr);
    else
        alt_->convert(ctx, part, flags_, output);
}

void convertVavazaPart(const ConversionContext& ctx, const TextPart& part, std::uint32_t flags,
                       std::string& output) {
    ConversionLookups lookups(ctx.dict);
    StandardConverter converter(lookups, ctx.switches.thirdToneSandhi);
    walkText(ctx, part, flags, output, ctx.progress, std::ref(converter), nullptr);
}

bool convertVavaza(const ConversionContext& ctx, std::string_view input, std::uint32_t flags,
                   std::string& output) {
    std::string storage;
    const std::string_view text = simplifiedInput(ctx, input, flags, storage);
    convertVavazaPart(ctx, TextPart{text, 0, text.size()}, flags, output);
    return true;
}

}  // namespace orv
