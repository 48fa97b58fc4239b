#include "conversion/converter.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "conversion_lookups.h"
#include "conversion_walk.h"
#include "reading/conversion_flags.h"
#include "reading/polyphone.h"
#include "reading/replacement_rules.h"
#include "reading/sandhi.h"
#include "reading/syllable.h"
#include "reading/wubi.h"
#include "reading_cache.h"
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
    explicit StandardConverter(const CharDictionary& dict)
        : lookups_(dict), quickKind_(gbk::twoByteCodes, kUnknown), neighbourBits_(kPolyphones) {
        for (std::uint64_t& word : neighbourBits_[kAlways].before)
            word = ~std::uint64_t{0};
        for (std::uint64_t& word : neighbourBits_[kAlways].after)
            word = ~std::uint64_t{0};
    }

    // Returns the bytes consumed: 2, 4 when a following equal character was
    // read from the same phrase, more when a run of characters went out
    // together.
    [[gnu::always_inline]] std::size_t operator()(Walk& walk, std::string_view text,
                                                  std::size_t i) {
        // Most characters read the same wherever they stand, and most places
        // of a polyphonic character start no phrase of its list: neither the
        // bytes before it nor those after it ever stand next to it there.
        // Either way only its own reading can come out; one well-predicted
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
    // Whether the character at `i` gives its own reading here (noting it as
    // polyphonic when it is one).
    [[gnu::always_inline]] bool readsAlone(Walk& walk, std::string_view text, std::size_t i) {
        const std::string_view ch = text.substr(i, 2);
        const std::uint16_t kind = quickKind(walk, ch, gbk::code(ch, 0));
        const NeighbourBits& bits = neighbourBits_[kind];
        const bool before = i >= 2 && bits.mayPrecede(text[i - 2], text[i - 1]);
        const bool after = i + 4 <= text.size() && bits.mayFollow(text[i + 2], text[i + 3]);
        if (before | after) return false;
        if (kind >= kPolyphones && walk.ctx.polyphoneChars) walk.ctx.polyphoneChars->append(ch);
        return true;
    }

    // Appends the readings of the characters from `i` on that read alone, as
    // emitReading would right after a reading, gathered in a buffer; returns
    // the bytes consumed.
    std::size_t appendReadingsAlone(Walk& walk, std::string_view text, std::size_t i) {
        const bool space = walk.flags & flag::spaces;
        char buffer[1024];
        std::size_t used = 0;
        std::size_t j = i;
        while (j + 1 < walk.end && gbk::isLeadByte(text[j]) && readsAlone(walk, text, j)) {
            const std::string_view reading =
                ownReading(walk, text.substr(j, 2), gbk::code(text, j));
            constexpr std::size_t ahead = ReadingCache::kReadAhead;
            if (reading.size() + 1 + ahead > sizeof buffer) {
                walk.out.append(buffer, used);
                used = 0;
                walk.out.append(reading);
                if (space) walk.out += ' ';
                j += 2;
                continue;
            }
            if (used + reading.size() + 1 + ahead > sizeof buffer) {
                walk.out.append(buffer, used);
                used = 0;
            }
            // Most readings are short: one fixed-size move each.
            std::memcpy(buffer + used, reading.data(), ahead);
            if (reading.size() > ahead) std::memcpy(buffer + used, reading.data(), reading.size());
            used += reading.size();
            if (space) buffer[used++] = ' ';
            j += 2;
        }
        walk.out.append(buffer, used);
        return j - i;
    }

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

        const Polyphone& poly = polyphone(walk, ch, code);
        const std::string_view next = nextChar(text, i + 2);
        const std::string_view window = next.empty() ? std::string_view() : text.substr(i, 4);
        std::optional<PolyphoneReading> phrase;
        if (!poly.records.empty())
            phrase = resolveFromRecords(poly.records, poly.windows, ch, text, i,
                                        walk.ctx.polyphoneChars);
        std::optional<std::string> raw;
        if (phrase) {
            raw = std::move(phrase->reading);
        } else if (!window.empty() && isYiQiBaBu(code)) {
            raw = applyYiQiBaBu(dict, window, text, static_cast<std::ptrdiff_t>(i) - 2,
                                walk.ctx.switches.yiQiBaBu);
        }
        if (raw) {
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

    // Indexes into neighbourBits_: a character whose neighbours never count,
    // one whose neighbours always need a closer look, and from kPolyphones
    // on the bits of each character that only its phrases can change.
    enum : std::uint16_t { kUnknown, kNever, kAlways, kPolyphones };

    [[gnu::always_inline]] std::uint16_t quickKind(const Walk& walk, std::string_view ch,
                                                   unsigned code) {
        const std::uint16_t kind = quickKind_[gbk::codeSlot(code)];
        return kind != kUnknown ? kind : findQuickKind(walk, ch, code);
    }

    [[gnu::noinline]] std::uint16_t findQuickKind(const Walk& walk, std::string_view ch,
                                                  unsigned code) {
        std::uint16_t& kind = quickKind_[gbk::codeSlot(code)];
        const Polyphone& poly = polyphone(walk, ch, code);
        if (!poly.inTable) {
            kind = kNever;  // without a line in the table a character stands for itself
        } else if (walk.ctx.switches.thirdToneSandhi || isYiQiBaBu(code)) {
            kind = kAlways;
        } else if (!poly.windows) {
            kind = kNever;
        } else {
            neighbourBits_.push_back(poly.windows->neighbours());
            kind = static_cast<std::uint16_t>(neighbourBits_.size() - 1);
        }
        return kind;
    }

    // What a character whose reading may depend on its neighbours brings along.
    struct Polyphone {
        bool inTable = false;      // the table of readings lists it
        std::string_view records;  // its phrase records, "" when none
        const PhraseWindows* windows = nullptr;
    };

    const Polyphone& polyphone(const Walk& walk, std::string_view ch, unsigned code) {
        if (polyphoneIndex_.empty()) polyphoneIndex_.assign(gbk::twoByteCodes, 0);
        std::uint32_t& index = polyphoneIndex_[gbk::codeSlot(code)];
        if (index == 0) {
            Polyphone p;
            p.inTable = findInTable(walk.ctx.dict.charIndex, ch) != gbk::npos;
            p.records = lookups_.phraseRecords(code);
            if (!p.records.empty()) p.windows = &lookups_.phraseWindows(code, p.records);
            polyphones_.push_back(p);
            index = static_cast<std::uint32_t>(polyphones_.size());
        }
        return polyphones_[index - 1];
    }

    // The character's own line of the table; without a line end after it the
    // character stands for itself.
    std::string_view ownReading(const Walk& walk, std::string_view ch, unsigned code) {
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
    std::string_view chosen(const Walk& walk, std::string_view raw, std::string_view window) {
        std::string r(gbk::trim(raw));
        if (sandhiApplies(walk, window)) changeThirdTone(r);
        return cache_.byRaw(r, [&] { return formatTableReading(walk, r); });
    }

    ReadingCache cache_;
    ConversionLookups lookups_;
    std::vector<std::uint16_t> quickKind_;  // by character code
    std::vector<NeighbourBits> neighbourBits_;
    std::vector<std::uint32_t> polyphoneIndex_;  // by character code: index + 1 into polyphones_
    std::vector<Polyphone> polyphones_;
};

std::string_view simplifiedInput(const ConversionContext& ctx, std::string_view input,
                                 std::uint32_t flags, std::string& storage) {
    if (!(flags & flag::traditional) || !ctx.simplifier) return input;
    storage = ctx.simplifier->toSimplified(input);
    return storage;
}

PartConverter::PartConverter(const CharDictionary& dict, const EngineSwitches& switches,
                             std::uint32_t flags)
    : flags_(flags) {
    if (switches.notation != Notation::altNotation)
        standard_ = std::make_unique<StandardConverter>(dict);
}

PartConverter::~PartConverter() = default;
PartConverter::PartConverter(PartConverter&&) noexcept = default;

void PartConverter::convert(const ConversionContext& ctx, const TextPart& part,
                            std::string& output) {
    if (standard_)
        walkText(ctx, part, flags_, output, ctx.progress, std::ref(*standard_), nullptr);
    else
        convertAltNotationPart(ctx, part, flags_, output);
}

void convertVavazaPart(const ConversionContext& ctx, const TextPart& part, std::uint32_t flags,
                       std::string& output) {
    StandardConverter converter(ctx.dict);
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
