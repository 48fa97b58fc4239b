// Adding phrases and replacing one reading in a result, whatever the texts:
// nothing reads outside its text; adding phrases changes the map only when
// it says so, and then only the entry of its character; a reading without
// two-byte characters is already normal; a replaced reading leaves every
// line but the character's and its reading's alone, keeps the two stacked
// lines as far apart in display width as they were, and leaves the caret at
// the character.
//
// The input is one byte choosing the operation and its option bits, then
// the operation's arguments.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/phrase_addition.h"
#include "core/reading_replacement.h"
#include "dictionary/char_dictionary.h"
#include "dictionary/dictionary_loader.h"
#include "fuzz_input.h"
#include "reading/conversion_flags.h"
#include "reading/syllable.h"
#include "text/gbk.h"

namespace {

struct LineSpan {
    std::size_t start, end;  // without the line end
};

std::vector<LineSpan> linesOf(std::string_view text) {
    std::vector<LineSpan> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back({start, end});
        if (lf == std::string_view::npos) return lines;
        start = lf + 1;
    }
}

// The places where a whole two-byte character starts, walking each line
// from its start.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (const LineSpan& line : linesOf(text)) {
        const std::string_view bytes = text.substr(line.start, line.end - line.start);
        for (std::size_t i = 0; i < bytes.size(); i += orv::gbk::charLength(bytes, i))
            if (orv::gbk::charLength(bytes, i) == 2) starts.push_back(line.start + i);
    }
    return starts;
}

// A reading as one is picked: letters, digits, the two-byte pinyin letters
// and the odd blank inside.
std::string readingFrom(std::string_view bytes) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzAZ012345 ";
    std::string reading;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xE0) {
            reading += '\xA8';
            reading += static_cast<char>(0xA1 + b % 26);
        } else {
            reading += kLetters[b % kLetters.size()];
        }
    }
    return reading;
}

void replacement(orv::fuzz::Input& in, unsigned mode) {
    constexpr std::uint32_t kLayouts[] = {orv::flag::readingAbove, orv::flag::hanziAbove,
                                          orv::flag::hanziLeft, orv::flag::readingLeft};
    const std::uint32_t layout = kLayouts[mode >> 1 & 3];
    const std::uint32_t flags = layout | orv::flag::spaces;
    const std::string_view markRight = mode & 8 ? "\xA1\xBF" : ")";
    const unsigned pick = in.byte();
    const std::string reading = readingFrom(in.text(12));
    const std::string before(in.rest());

    const std::vector<std::size_t> starts = characterStarts(before);
    // Now and then a place that holds no character, past the end included.
    const bool atCharacter = !starts.empty() && pick < 0xF0;
    const std::size_t tip = atCharacter ? starts[pick % starts.size()] : pick % (before.size() + 3);
    const std::string character = atCharacter ? before.substr(tip, 2) : "";

    std::string text = before;
    const orv::ReadingReplacement done =
        orv::replaceReading(text, tip, character, reading, flags, markRight);
    if (done.caret > text.size()) __builtin_trap();
    if (orv::gbk::trim(reading).empty()) {
        if (done.outcome != orv::ReadingReplacement::Outcome::nothingToDo || text != before)
            __builtin_trap();
        return;
    }
    if (done.outcome != orv::ReadingReplacement::Outcome::replaced) __builtin_trap();
    if (atCharacter && text.compare(done.caret, 2, character) != 0) __builtin_trap();

    const std::vector<LineSpan> was = linesOf(before), is = linesOf(text);
    if (was.size() != is.size()) __builtin_trap();
    if (layout != orv::flag::readingAbove && layout != orv::flag::hanziAbove) return;
    auto lineOf = [](const std::string& t, const LineSpan& l) {
        return std::string_view(t).substr(l.start, l.end - l.start);
    };
    std::vector<std::size_t> changed;
    for (std::size_t k = 0; k < was.size(); ++k)
        if (lineOf(before, was[k]) != lineOf(text, is[k])) changed.push_back(k);
    if (changed.empty()) return;
    if (changed.size() > 2 || (changed.size() == 2 && changed[1] != changed[0] + 1))
        __builtin_trap();
    // The reading line and the character line stay as far apart as before.
    // (one changed line alone is the reading line: its width did not change)
    if (changed.size() == 1 && layout == orv::flag::hanziAbove && changed[0] == 0) __builtin_trap();
    const std::size_t upper =
        changed.size() == 2 || layout == orv::flag::readingAbove ? changed[0] : changed[0] - 1;
    if (upper + 1 >= was.size()) __builtin_trap();
    auto gap = [&](const std::string& t, const std::vector<LineSpan>& lines) {
        return orv::displayWidth(lineOf(t, lines[upper])) -
               orv::displayWidth(lineOf(t, lines[upper + 1]));
    };
    if (gap(before, was) != gap(text, is)) __builtin_trap();
}

void addition(orv::fuzz::Input& in) {
    orv::PhraseMap map;
    const std::string_view character = in.text(4);
    const std::string_view reading = in.text(12);
    const std::string_view phrases = in.text(40);
    orv::parsePhraseText(in.rest(), map);
    const orv::PhraseMap before = map;
    const orv::PhraseAddition added = orv::addPhrases(map, character, reading, phrases);
    if (!added.mapChanged) {
        if (map != before) __builtin_trap();
    } else {
        if (!map.contains(added.character)) __builtin_trap();
        for (const auto& [key, value] : before)
            if (key != added.character && map.at(key) != value) __builtin_trap();
        if (map.size() > before.size() + 1) __builtin_trap();
    }
    (void)orv::phraseFileText(map);

    std::string normal(reading);
    orv::normaliseReading(normal);
    bool ascii = true;
    for (const char c : reading)
        ascii = ascii && !orv::gbk::isLeadByte(c);
    if (ascii && normal != reading) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orv::fuzz::Input in(data, size);
    const unsigned mode = in.byte();
    if (mode & 1)
        replacement(in, mode);
    else
        addition(in);
    return 0;
}
