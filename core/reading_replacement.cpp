#include "core/reading_replacement.h"

#include <algorithm>
#include <optional>

#include "reading/conversion_flags.h"
#include "reading/syllable.h"
#include "text/ascii.h"
#include "text/gbk.h"

namespace orv {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// One line of the text: its bytes are [start, end), without the line end;
// `next` is where the line after it starts (npos for the last line).
struct Line {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = npos;

    std::string_view in(std::string_view text) const { return text.substr(start, end - start); }
};

// LF and CR never occur as the second byte of a two-byte character, so the
// line ends can be found by plain byte searches.
Line lineFrom(std::string_view text, std::size_t start) {
    Line line;
    line.start = start;
    const std::size_t lf = text.find('\n', start);
    line.end = lf == npos ? text.size() : lf;
    line.next = lf == npos ? npos : lf + 1;
    if (line.end > start && text[line.end - 1] == '\r') --line.end;
    return line;
}

Line lineAround(std::string_view text, std::size_t pos) {
    const std::size_t lf = pos == 0 ? npos : text.rfind('\n', pos - 1);
    return lineFrom(text, lf == npos ? 0 : lf + 1);
}

std::optional<Line> lineBefore(std::string_view text, const Line& line) {
    if (line.start == 0) return std::nullopt;
    return lineAround(text, line.start - 1);
}

std::optional<Line> lineAfter(std::string_view text, const Line& line) {
    if (line.next == npos) return std::nullopt;
    return lineFrom(text, line.next);
}

// A reading is made of letters, digits and two-byte pinyin or 注音符号
// letters; the converter may put ", . ! &" straight after one in place of the
// space.
bool endsStackedReading(char c) {
    return !gbk::isLeadByte(c) && !ascii::isLetterOrDigit(c);
}

// A character as the text boundary reads it: a stray lead byte is none,
// and taking it with the byte after it (a CR, a space) would edit across
// what the lines are made of.
bool hasWholeCharAt(std::string_view text, std::size_t pos, std::size_t lineEnd) {
    return pos + 2 <= lineEnd && gbk::isPair(text, pos);
}

// Whether `pos` begins a character when the line is walked from its start as
// its columns are counted. A place inside a character (the second byte of
// "\x80\xBA", where "\xBA\xA8" would read as a pair on its own) would count
// the columns of a different split of the line than the one it edits: the
// padding put after it re-pairs the bytes behind it, and the stacked lines
// drift apart.
bool startsCharInLine(std::string_view text, const Line& line, std::size_t pos) {
    const std::string_view bytes = line.in(text);
    std::size_t i = 0;
    while (i < pos - line.start)
        i += gbk::charLength(bytes, i);
    return i == pos - line.start;
}

struct Edit {
    std::size_t at;
    std::size_t length;
    std::string with;
};

// Applies edits that do not overlap, the last in the text first so that the
// offsets of the others stay valid, and moves `pos` with the text before it.
void apply(std::string& text, Edit a, Edit b, std::size_t& pos) {
    if (a.at < b.at) std::swap(a, b);
    text.replace(a.at, a.length, a.with);
    text.replace(b.at, b.length, b.with);
    for (const Edit* e : {&a, &b})
        if (e->at < pos) pos = pos + e->with.size() - e->length;
}

// The replacements return where the character stands afterwards.
std::size_t replaceStacked(std::string& text, std::size_t tip, std::string_view character,
                           std::string_view newReading, bool readingAbove) {
    if (tip >= text.size()) return tip;
    const Line charLine = lineAround(text, tip);
    if (!hasWholeCharAt(text, tip, charLine.end) || !startsCharInLine(text, charLine, tip))
        return tip;
    const std::optional<Line> readingLine =
        readingAbove ? lineBefore(text, charLine) : lineAfter(text, charLine);
    if (!readingLine) return tip;

    const int column =
        displayWidth(std::string_view(text).substr(charLine.start, tip - charLine.start));
    const std::string_view readings = readingLine->in(text);
    const std::size_t from = byteOffsetForWidth(readings, column);
    // The reading must begin exactly at the character's column, where the
    // converter put it: after a space or at the line's start. Anywhere else
    // the lines have been edited out of step, and any change would cut into
    // another reading.
    if (from >= readings.size() || displayWidth(readings.substr(0, from)) != column) return tip;
    if (from > 0 && !gbk::isSpace(readings[from - 1])) return tip;
    // The old reading may be empty (a syllable the notation cannot show); the
    // new one then goes into the padding that stands at the column.
    std::size_t to = from;
    while (to < readings.size() && !endsStackedReading(readings[to]))
        to += gbk::charLength(readings, to);

    const int k = displayWidth(newReading) - displayWidth(readings.substr(from, to - from));
    Edit charEdit{tip, 2, std::string(text, tip, 2)};
    std::size_t missing = 0;  // columns the character line could not give up
    if (k > 0) {
        if (character.size() == 2) charEdit.with = character;
        charEdit.with.append(static_cast<std::size_t>(k), ' ');
    } else if (k < 0) {
        // Only the padding after the character may go: removing a line end
        // would join this line to the next.
        std::size_t spaces = 0;
        const std::size_t wanted = static_cast<std::size_t>(-k);
        while (spaces < wanted && tip + 2 + spaces < charLine.end &&
               (text[tip + 2 + spaces] == ' ' || text[tip + 2 + spaces] == '\t'))
            ++spaces;
        charEdit.length += spaces;
        missing = wanted - spaces;
    }
    Edit readingEdit{readingLine->start + from, to - from, std::string(newReading)};
    readingEdit.with.append(missing, ' ');
    std::size_t moved = tip;
    apply(text, std::move(charEdit), std::move(readingEdit), moved);
    return moved;
}

// 中(zhong): the reading after the character and the opening bracket.
std::size_t replaceAfterCharacter(std::string& text, std::size_t tip, std::string_view newReading,
                                  std::string_view markRight) {
    if (!hasWholeCharAt(text, tip, text.size())) return tip;
    const std::size_t from = tip + 2 + markRight.size();
    if (from > text.size()) return tip;
    // White space where the bracket should be: the character was written
    // alone, without a reading.
    for (std::size_t i = tip + 2; i < from; ++i)
        if (gbk::isSpace(text[i])) return tip;
    const std::string_view close = markRight.empty() ? std::string_view(")") : markRight;
    const std::string_view view(text);
    std::size_t to = from;
    // Characters as the text boundary reads them: a stray lead byte before
    // a line end must not carry the reading over into the next line.
    while (to < view.size() && !gbk::isSpace(view[to]) && view.substr(to, close.size()) != close)
        to += gbk::isPair(view, to) ? 2 : 1;
    if (to != from) text.replace(from, to - from, newReading);
    return tip;
}

// zhong(中): the reading before the opening bracket, back to white space.
std::size_t replaceBeforeCharacter(std::string& text, std::size_t tip, std::string_view newReading,
                                   std::string_view markRight) {
    if (!hasWholeCharAt(text, tip, text.size()) || tip < markRight.size()) return tip;
    const std::size_t to = tip - markRight.size();
    for (std::size_t i = to; i < tip; ++i)
        if (gbk::isSpace(text[i])) return tip;
    // White space never occurs as the second byte of a two-byte character, so
    // the scan back can go byte by byte.
    std::size_t from = to;
    while (from > 0 && !gbk::isSpace(text[from - 1]))
        --from;
    if (to == from) return tip;
    text.replace(from, to - from, newReading);
    return tip + newReading.size() - (to - from);
}

}  // namespace

std::string_view replacementMessage(ReadingReplacement::Outcome outcome) {
    switch (outcome) {
        case ReadingReplacement::Outcome::askForSpaces:
            return kAskForSpacesMessage;
        case ReadingReplacement::Outcome::noSegmentation:
            return kNoSegmentationMessage;
        case ReadingReplacement::Outcome::nothingToDo:
        case ReadingReplacement::Outcome::replaced:
            break;
    }
    return {};
}

ReadingReplacement replaceReading(std::string& resultText, std::size_t tipCharIndex,
                                  std::string_view character, std::string_view newReading,
                                  std::uint32_t lastFlags, std::string_view markRight) {
    using Outcome = ReadingReplacement::Outcome;
    const std::string_view reading = gbk::trim(newReading);
    if (reading.empty()) return {Outcome::nothingToDo, 0};
    if (!(lastFlags & flag::spaces)) return {Outcome::askForSpaces, 0};
    if (lastFlags & flag::segmentation) return {Outcome::noSegmentation, 0};

    std::size_t caret = tipCharIndex;
    if (lastFlags & flag::readingAbove)
        caret = replaceStacked(resultText, tipCharIndex, character, reading, true);
    else if (lastFlags & flag::hanziAbove)
        caret = replaceStacked(resultText, tipCharIndex, character, reading, false);
    else if (lastFlags & flag::hanziLeft)
        caret = replaceAfterCharacter(resultText, tipCharIndex, reading, markRight);
    else if (lastFlags & flag::readingLeft)
        caret = replaceBeforeCharacter(resultText, tipCharIndex, reading, markRight);
    return {Outcome::replaced, std::min(caret, resultText.size())};
}

}  // namespace orv
