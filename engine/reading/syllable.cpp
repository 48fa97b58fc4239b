#include "reading/syllable.h"

#include "reading/conversion_flags.h"
#include "text/ascii.h"
#include "text/gbk.h"
#include "text/marked_capitals.h"

namespace orv {

namespace {

// Tone-marked vowels are A8A1..A8B8 in GBK: four tones for each of "aeiouv".
constexpr std::string_view kVowels = "aeiouv";
constexpr unsigned char kMarkedLead = 0xA8;
constexpr unsigned char kFirstMarkedTrail = 0xA1;
constexpr unsigned char kLastMarkedTrail = 0xB8;

constexpr std::string_view kScriptG = "\xA8\xC0";     // ɡ
constexpr std::string_view kScriptA = "\xA8\xBB";     // ɑ
constexpr std::string_view kUUmlaut = "\xA8\xB9";     // ü
constexpr std::string_view kToneSign2 = "\xA8\x40";   // ˊ
constexpr std::string_view kToneSign3 = "\xA1\xA6";   // ˇ
constexpr std::string_view kToneSign4 = "\xA8\x41";   // ˋ
constexpr std::string_view kNeutralDot = "\xA1\xA4";  // ·

// A tone-marked vowel (or ê) at `pos` becomes its capital's code.
void capitaliseMarkedVowel(std::string& text, std::size_t pos) {
    if (pos + 1 >= text.size() || static_cast<unsigned char>(text[pos]) != kMarkedLead) return;
    if (const unsigned capital = markedCapitalOf(gbk::code(text, pos)))
        text[pos + 1] = static_cast<char>(capital & 0xFF);
}

struct Final {
    std::string_view text;
    std::size_t markOffset;
};

// Tried in this order; the first final found anywhere in the syllable decides
// which vowel carries the mark (gui4 matches none of the longer finals and
// marks the i; liu2 matches iu and marks the u).
constexpr Final kFinals[] = {
    {"iang", 1}, {"uang", 1}, {"ang", 0}, {"ing", 0}, {"ueng", 1}, {"eng", 0}, {"iong", 1},
    {"ong", 0},  {"ian", 1},  {"uan", 1}, {"en", 0},  {"in", 0},   {"uen", 1}, {"un", 0},
    {"iao", 1},  {"iou", 1},  {"uai", 1}, {"uei", 1}, {"an", 0},   {"ai", 0},  {"ei", 0},
    {"ao", 0},   {"ou", 0},   {"ia", 1},  {"ie", 1},  {"iu", 1},   {"iv", 1},  {"ua", 1},
    {"uo", 1},   {"ue", 1},   {"er", 0},  {"a", 0},   {"e", 0},    {"i", 0},   {"o", 0},
    {"u", 0},    {"v", 0},
};

bool isDigit0To5(char c) {
    return c >= '0' && c <= '5';
}

}  // namespace

bool isPinyinLetter(std::string_view text, std::size_t pos) {
    if (pos + 1 >= text.size() || static_cast<unsigned char>(text[pos]) != kMarkedLead)
        return false;
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    return (trail >= kFirstMarkedTrail && trail <= kLastMarkedTrail) || trail == 0xC0 ||
           trail == 0xBB || trail == 0xB9 || markedLowerOf(gbk::code(text, pos)) != 0;
}

std::string toneNumberToMark(std::string_view syllable) {
    std::string out(syllable);
    for (const Final& f : kFinals) {
        const std::size_t p = gbk::find(syllable, f.text);
        if (p == gbk::npos) continue;
        const std::size_t at = p + f.markOffset;
        const std::size_t k = kVowels.find(syllable[at]);
        if (k == std::string_view::npos || out.empty()) return out;
        const char last = out.back();
        if (last >= '1' && last <= '4') {
            const char mark[2] = {static_cast<char>(kMarkedLead),
                                  static_cast<char>(kFirstMarkedTrail + 4 * k + (last - '1'))};
            out.replace(at, 1, mark, 2);
        } else if (last == '5') {
            out.pop_back();
        }
        return out;
    }
    return out;
}

std::string syllableToBopomofo(std::string_view syllable, std::uint32_t flags,
                               const BopomofoMap& bopomofo) {
    const bool marks = flags & flag::toneMarks;
    const bool hasDigit = !syllable.empty() && isDigit0To5(syllable.back());
    std::string key(hasDigit ? syllable.substr(0, syllable.size() - 1) : syllable);
    gbk::toLowerAscii(key);
    auto it = bopomofo.find(key);
    std::string out = it != bopomofo.end() ? it->second : std::string();
    if (!hasDigit) {
        if (marks) out.insert(0, kNeutralDot);
        return out;
    }
    const char digit = syllable.back();
    if (marks) {
        if (digit == '2') out += kToneSign2;
        if (digit == '3') out += kToneSign3;
        if (digit == '4') out += kToneSign4;
        if (digit == '0' || digit == '5') out.insert(0, kNeutralDot);
    }
    out += digit;
    return out;
}

void applyToneSteps(std::string& reading, std::uint32_t flags, const BopomofoMap& bopomofo) {
    if (flags & flag::bopomofo) {
        reading = syllableToBopomofo(reading, flags, bopomofo);
    } else if (flags & flag::toneMarks) {
        reading = toneNumberToMark(reading);
    }
    const bool endsInDigit = !reading.empty() && isDigit0To5(reading.back());
    if (flags & flag::toneDigits) {
        if (!endsInDigit) reading += '5';
    } else if (endsInDigit) {
        reading.pop_back();
    }
}

void applyCaseStep(std::string& reading, std::uint32_t flags) {
    if (flags & flag::allCaps) {
        gbk::toUpperAscii(reading);
        return;
    }
    if (flags & flag::capitalize) {
        if (!reading.empty()) reading[0] = ascii::toUpper(reading[0]);
        capitaliseMarkedVowel(reading, 0);
    } else {
        gbk::toLowerAscii(reading);
    }
    if (flags & flag::letterForms) {
        gbk::replaceAll(reading, "g", kScriptG);
        gbk::replaceAll(reading, "a", kScriptA);
        gbk::replaceAll(reading, "v", kUUmlaut);
    }
}

void applyFirstLetterStep(std::string& reading, std::uint32_t flags) {
    if (!(flags & flag::firstLetter) || reading.empty()) return;
    if (!gbk::isLeadByte(reading[0])) {
        reading.resize(1);
    } else if (isPinyinLetter(reading, 0)) {
        reading.resize(2);
    }
}

std::string formatSyllable(std::string_view syllable, std::uint32_t flags,
                           const BopomofoMap& bopomofo, bool altNotation) {
    std::string out(syllable);
    if (!altNotation) applyToneSteps(out, flags, bopomofo);
    applyCaseStep(out, flags);
    applyFirstLetterStep(out, flags);
    return out;
}

int displayWidth(std::string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = gbk::charLength(text, i);
        width += len == 2 && isPinyinLetter(text, i) ? 1 : static_cast<int>(len);
        i += len;
    }
    return width;
}

std::size_t byteOffsetForWidth(std::string_view text, int columns) {
    std::size_t i = 0;
    int budget = columns;
    while (budget > 0 && i < text.size()) {
        const std::size_t len = gbk::charLength(text, i);
        budget -= len == 2 && !isPinyinLetter(text, i) ? 2 : 1;
        i += len;
    }
    return i;
}

}  // namespace orv
