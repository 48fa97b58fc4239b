#include "engine/reference_walk.h"

#include <optional>
#include <utility>

#include "layout/layout_writer.h"
#include "reading/conversion_flags.h"
#include "reading/polyphone.h"
#include "reading/replacement_rules.h"
#include "reading/sandhi.h"
#include "reading/syllable.h"
#include "text/gbk.h"

namespace orv::reference {
namespace {

constexpr std::size_t npos = gbk::npos;

// The text after the character at `at` of `table` up to the next LF; nothing
// when the character does not occur (`at` is npos) or no LF follows it.
std::optional<std::string_view> lineAt(std::string_view table, std::size_t at) {
    if (at == npos) return std::nullopt;
    const std::size_t lf = table.find('\n', at + 2);
    if (lf == npos) return std::nullopt;
    return table.substr(at + 2, lf - at - 2);
}

// The line of the first occurrence of the character `ch` in `table`.
std::optional<std::string_view> lineAfter(std::string_view table, std::string_view ch) {
    return lineAt(table, gbk::find(table, ch));
}

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The character's Wubi code from the code table ("character, one separator
// byte, code86,code98, CR LF"); the character itself when it has no line.
std::string wubiCode(std::string_view table, std::string_view ch, int version) {
    const std::size_t at = gbk::find(table, ch);
    if (at == npos) return std::string(ch);
    const std::size_t start = at + 3;
    const std::size_t lf = table.find('\n', at + 2);
    if (lf == npos || lf < start + 1) return std::string();
    const std::string_view code = table.substr(start, lf - 1 - start);
    const std::size_t comma = code.find(',');
    if (comma == npos) return std::string(code);
    return std::string(version == 1 ? code.substr(0, comma) : code.substr(comma + 1));
}

// --- phrases ---------------------------------------------------------------

struct Phrase {
    std::string reading;
    std::string second;  // for a following equal character, when the phrase gives one
};

// The windows tried around a character: bytes before it and width in bytes.
// Four characters before three before two, and at each width the one reaching
// furthest back first.
constexpr std::pair<std::size_t, std::size_t> kWindows[] = {{6, 8}, {4, 8}, {2, 8}, {0, 8}, {4, 6},
                                                            {2, 6}, {0, 6}, {2, 4}, {0, 4}};

// The first place where `window` occurs in `records` starting a character,
// with no lead byte right before it nor right after it.
std::size_t findWholePhrase(std::string_view records, std::string_view window) {
    const std::size_t width = window.size();
    for (std::size_t at = 0; at + width <= records.size(); at += gbk::charLength(records, at)) {
        if (records.compare(at, width, window) != 0) continue;
        const bool before = at == 0 || !gbk::isLeadByte(records[at - 1]);
        const bool after = at + width == records.size() || !gbk::isLeadByte(records[at + width]);
        if (before && after) return at;
    }
    return npos;
}

// The first window around the character at `pos` found as a whole phrase
// decides: the reading runs from the start of that phrase's line to the
// first space after it (none when no space follows), and the alphanumeric
// bytes right after the phrase read an equal character that follows it.
std::optional<Phrase> phraseReading(std::string_view records, std::string_view ch,
                                    std::string_view text, std::size_t pos) {
    for (const auto& [back, width] : kWindows) {
        if (pos < back || pos - back + width > text.size()) continue;
        const std::string_view window = text.substr(pos - back, width);
        if (window.find_first_of(" \t") != npos) continue;
        const std::size_t at = findWholePhrase(records, window);
        if (at == npos) continue;

        Phrase phrase;
        if (pos + 4 <= text.size() && text.substr(pos + 2, 2) == ch) {
            std::size_t e = at + width;
            while (e < records.size() && isAlnum(records[e]))
                ++e;
            phrase.second = std::string(records.substr(at + width, e - at - width));
        }
        const std::size_t lf = records.rfind('\n', at);
        const std::size_t lineStart = lf == npos ? 0 : lf + 1;
        const std::size_t space = records.find(' ', lineStart);
        if (space == npos) return std::nullopt;
        phrase.reading = std::string(records.substr(lineStart, space - lineStart));
        return phrase;
    }
    return std::nullopt;
}

// 一七八不 (at `pos`, with a character after it) read from the tone digit that
// ends the next character's own line; nothing when that line is missing or
// ends in no digit from 0 to 5.
std::optional<std::string> yiQiBaBu(std::string_view table, std::string_view text, std::size_t pos,
                                    bool sandhiOn) {
    const std::string_view ch = text.substr(pos, 2), next = text.substr(pos + 2, 2);
    std::optional<std::string_view> line = lineAfter(table, next);
    if (!line) return std::nullopt;
    while (!line->empty() && gbk::isSpace(line->back()))
        line->remove_suffix(1);
    if (line->empty() || line->back() < '0' || line->back() > '5') return std::nullopt;
    const bool fourth = line->back() == '4';
    const bool neutral = line->back() == '0' || line->back() == '5';
    // 看一看, 好不好: the same character on both sides.
    const bool between = pos >= 2 && gbk::equalsIgnoreAsciiCase(text.substr(pos - 2, 2), next);

    if (ch == "\xD2\xBB") {  // 一
        if (between) return "yi5";
        if (!sandhiOn) return "yi1";
        return fourth ? "yi2" : neutral ? "yi1" : "yi4";
    }
    if (ch == "\xC6\xDF") return sandhiOn && fourth ? "qi2" : "qi1";  // 七
    if (ch == "\xB0\xCB") return sandhiOn && fourth ? "ba2" : "ba1";  // 八
    if (between) return "bu5";                                        // 不
    return sandhiOn && fourth ? "bu2" : "bu4";
}

// --- the walk --------------------------------------------------------------

class Reference {
  public:
    Reference(const ConversionContext& ctx, std::uint32_t flags)
        : ctx_(ctx), dict_(ctx.dict), sw_(ctx.switches), flags_(flags) {
        layout_.markLeft = sw_.markLeft;
        layout_.markRight = sw_.markRight;
    }

    std::string run(std::string_view text) {
        if (ctx_.polyphoneChars) ctx_.polyphoneChars->clear();
        const bool alt = sw_.notation == Notation::altNotation;
        bool afterAlnum = false;
        for (std::size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (!gbk::isLeadByte(c)) {
                beforeAscii(c);
                copyAscii(alt ? altCase(c, afterAlnum) : c);
                afterAlnum = isAlnum(c);
                ++i;
                continue;
            }
            afterAlnum = false;
            if (i + 1 < text.size()) {
                i += alt ? altChinese(text, i) : chinese(text, i);
            } else {
                emit(text.substr(i, 1), text.substr(i, 1));  // a lone lead byte at the end
                ++i;
            }
        }
        if (flags_ & flag::segmentation) flushWord(layout_, flags_, out_);
        mergeLines(layout_, flags_, out_, true);
        return std::move(out_);
    }

  private:
    bool twoLine() const { return flags_ & flag::twoLineLayouts; }

    void note(std::string_view ch) {
        if (ctx_.polyphoneChars) ctx_.polyphoneChars->append(ch);
    }

    // --- readings ---

    void finishReading(std::string& r) const {
        applyCaseStep(r, flags_);
        applyFirstLetterStep(r, flags_);
        if (sw_.replacementOn) applyReplacementRules(r, sw_.replacementRules);
    }
    std::string tableReading(std::string_view raw) const {
        std::string r(raw);
        applyToneSteps(r, flags_, dict_.bopomofo);
        finishReading(r);
        return r;
    }
    std::string plain(std::string_view text) const {
        std::string r(text);
        finishReading(r);
        return r;
    }

    // Returns the bytes taken: 4 when an equal character after it was read
    // from the same phrase, else 2.
    std::size_t chinese(std::string_view text, std::size_t pos) {
        const std::string_view ch = text.substr(pos, 2);
        if (const int wubi = wubiVersionOf(sw_.notation)) {
            emit(ch, plain(wubiCode(dict_.wubiCodes, ch, wubi)));
            return 2;
        }
        const std::size_t at = gbk::find(dict_.charReadings, ch);
        if (at == npos) {
            emit(ch, plain(ch));
            return 2;
        }
        const std::optional<std::string_view> line = lineAt(dict_.charReadings, at);
        const bool hasNext = pos + 3 < text.size() && gbk::isLeadByte(text[pos + 2]);
        const bool sandhi = sw_.thirdToneSandhi && hasNext &&
                            gbk::contains(dict_.thirdToneSandhi, text.substr(pos, 4));
        // Whichever rule chose the reading, a listed pair changes its third
        // tones.
        auto chosen = [&](std::string_view raw) {
            std::string r(gbk::trim(raw));
            if (sandhi) changeThirdTone(r);
            return tableReading(r);
        };

        std::optional<Phrase> phrase;
        const auto records = dict_.polyphonePhrases.find(std::string(ch));
        if (records != dict_.polyphonePhrases.end() && !records->second.empty()) {
            note(ch);
            phrase = phraseReading(records->second, ch, text, pos);
        }
        std::optional<std::string> raw;
        if (phrase)
            raw = phrase->reading;
        else if (hasNext && isYiQiBaBu(gbk::code(ch, 0)))
            raw = yiQiBaBu(dict_.charReadings, text, pos, sw_.yiQiBaBu);

        if (raw)
            emit(ch, chosen(*raw));
        else if (line)
            emit(ch, chosen(*line));
        else
            emit(ch, plain(ch));
        if (phrase && !phrase->second.empty()) {
            emit(ch, chosen(phrase->second));
            return 4;
        }
        return 2;
    }

    void finishAltReading(std::string& r) const {
        applyCaseStep(r, flags_ & ~flag::letterForms);
        if ((flags_ & flag::firstLetter) && !r.empty() && !gbk::isLeadByte(r[0])) r.resize(1);
        if (sw_.replacementOn) applyReplacementRules(r, sw_.replacementRules);
    }

    std::size_t altChinese(std::string_view text, std::size_t pos) {
        const std::string_view ch = text.substr(pos, 2);
        std::optional<std::string> raw;
        std::optional<Phrase> phrase;
        const std::string_view table = dict_.altCharReadings;
        if (const std::size_t at = gbk::find(table, ch); at != npos) {
            // A character listed more than once has several readings.
            if (gbk::find(table, ch, at + 2) != npos) note(ch);
            const std::string records = scanPhraseBlocks(dict_.altPolyphonePhrases, ch);
            if (!records.empty()) {
                note(ch);
                phrase = phraseReading(records, ch, text, pos);
            }
            if (phrase)
                raw = phrase->reading;
            else if (const auto line = lineAt(table, at))
                raw = std::string(*line);
        }
        std::string r(raw ? gbk::trim(*raw) : ch);
        finishAltReading(r);
        emit(ch, r);
        if (phrase && !phrase->second.empty()) {
            std::string second(gbk::trim(phrase->second));
            finishAltReading(second);
            emit(ch, second);
            return 4;
        }
        return 2;
    }

    // ASCII in the 澜星注式 notation: all capitals, capitals at the start of
    // words, or lower case.
    char altCase(char c, bool afterAlnum) const {
        const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
        if (flags_ & flag::allCaps) return lower ? static_cast<char>(c - 32) : c;
        if (flags_ & flag::capitalize) return lower && !afterAlnum ? static_cast<char>(c - 32) : c;
        return upper ? static_cast<char>(c + 32) : c;
    }

    // --- placing ---

    void beforeAscii(char c) {
        const bool mark = c == ',' || c == '.' || c == '!' || c == '&';
        if (!prevWasAscii_ && (flags_ & flag::spaces) && !(flags_ & flag::segmentation) && mark &&
            !out_.empty() && out_.back() == ' ') {
            out_.pop_back();
            std::string& hanzi = layout_.secondLine;
            if (twoLine() && !hanzi.empty())
                hanzi.resize(hanzi.size() -
                             (gbk::isLeadByte(hanzi.back()) && hanzi.size() >= 2 ? 2 : 1));
        }
        prevWasAscii_ = true;
        if (flags_ & flag::segmentation) flushWord(layout_, flags_, out_);
    }

    void copyAscii(char c) {
        if ((flags_ & flag::hanziOnly) && c != '\n') return;
        out_ += c;
        if (twoLine()) layout_.secondLine += c;
        if (c == '\n') mergeLines(layout_, flags_, out_, false);
    }

    void emit(std::string_view ch, std::string_view reading) {
        const bool spaces = flags_ & flag::spaces;
        if (spaces && prevWasAscii_ && !out_.empty() && out_.back() != '\n') {
            out_ += ' ';
            if (twoLine()) layout_.secondLine += ' ';
        }
        prevWasAscii_ = false;
        layoutCharacter(layout_, flags_, ch, reading, out_);
        if (spaces && !(flags_ & flag::segmentation)) {
            out_ += ' ';
            if (twoLine()) layout_.secondLine += ' ';
        }
    }

    const ConversionContext& ctx_;
    const CharDictionary& dict_;
    const EngineSwitches& sw_;
    std::uint32_t flags_;
    std::string out_;
    LayoutState layout_;
    bool prevWasAscii_ = false;
};

}  // namespace

std::string convert(const ConversionContext& ctx, std::string_view text, std::uint32_t flags) {
    return Reference(ctx, flags).run(text);
}

}  // namespace orv::reference
