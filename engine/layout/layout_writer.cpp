#include "layout/layout_writer.h"

#include "reading/conversion_flags.h"
#include "reading/syllable.h"
#include "text/gbk.h"

namespace orv {

namespace {

constexpr std::string_view kFullWidthPunctuation =
    "\xA1\xA2\xA1\xA3\xA3\xA1\xA3\xBB\xA3\xAC\xA3\xBA\xA3\xBF\xA3\xA2\xA1\xB0\xA1\xB1\xA3\xA3"
    "\xA1\xE7\xA3\xA5\xA3\xA6\xA3\xA7\xA3\xA8\xA3\xA9\xA3\xAA\xA3\xAB\xA3\xAD\xA3\xAE\xA3\xAF"
    "\xA3\xBA\xA3\xBB\xA3\xBC\xA3\xBD\xA3\xBE\xA3\xBF\xA3\xC0\xA3\xDB\xA3\xDC\xA3\xDD\xA3\xDE"
    "\xA3\xDF\xA3\xE0\xA3\xFB\xA3\xFC\xA3\xFD\xA1\xAB";

// Characters and reading side by side; a character without a reading (the
// "reading" is the character itself) is written alone.
void appendSideBySide(const LayoutState& state, std::uint32_t flags, std::string_view chars,
                      std::string_view reading, std::string& output) {
    const bool hanziFirst = flags & flag::hanziLeft;
    if (gbk::equalsIgnoreAsciiCase(chars, reading)) {
        output.append(hanziFirst ? chars : reading);
        return;
    }
    output.append(hanziFirst ? chars : reading);
    output.append(state.markLeft);
    output.append(hanziFirst ? reading : chars);
    output.append(state.markRight);
}

void appendAligned(LayoutState& state, std::string_view chars, std::string_view reading,
                   std::string& output) {
    output.append(reading);
    state.secondLine.append(chars);
    const int readingWidth = displayWidth(reading);
    const int charsWidth = static_cast<int>(chars.size());
    if (readingWidth < charsWidth) output.append(charsWidth - readingWidth, ' ');
    if (charsWidth < readingWidth) state.secondLine.append(readingWidth - charsWidth, ' ');
}

void place(LayoutState& state, std::uint32_t flags, std::string_view chars,
           std::string_view reading, std::string& output) {
    if (flags & flag::twoLineLayouts) {
        appendAligned(state, chars, reading, output);
    } else if (flags & (flag::hanziLeft | flag::readingLeft)) {
        appendSideBySide(state, flags, chars, reading, output);
    } else {
        output.append(reading);
    }
}

}  // namespace

bool isFullWidthPunctuation(std::string_view ch) {
    // Every mark of the list has the lead byte A1 or A3: most characters are
    // turned away without a search.
    if (ch.size() != 2 || (ch[0] != '\xA1' && ch[0] != '\xA3')) return false;
    return gbk::contains(kFullWidthPunctuation, ch);
}

void layoutCharacter(LayoutState& state, std::uint32_t flags, std::string_view ch,
                     std::string_view reading, std::string& output) {
    if (flags & flag::segmentation) {
        // A punctuation mark is a word of its own: it never joins the word
        // before it nor the word after it.
        const bool punctuation = isFullWidthPunctuation(ch);
        if (punctuation) flushWord(state, flags, output);
        state.wordReadings.append(reading);
        state.wordChars.append(ch);
        if (punctuation) flushWord(state, flags, output);
        return;
    }
    place(state, flags, ch, reading, output);
}

void flushWord(LayoutState& state, std::uint32_t flags, std::string& output) {
    if (state.wordChars.empty() && state.wordReadings.empty()) return;
    place(state, flags, state.wordChars, state.wordReadings, output);
    state.wordChars.clear();
    state.wordReadings.clear();
}

void mergeLines(LayoutState& state, std::uint32_t flags, std::string& output, bool atEnd) {
    if (flags & flag::readingAbove) {
        if (atEnd) {
            if (state.secondLine.empty()) return;
            if (output.empty() || output.back() != '\n') output += "\r\n";
        }
        output += state.secondLine;
    } else if (flags & flag::hanziAbove) {
        if (atEnd && state.secondLine.empty()) return;
        if (!output.empty() && output.back() == '\n') output.pop_back();
        if (!output.empty() && output.back() == '\r') output.pop_back();
        const std::size_t lf = output.rfind('\n');
        const std::size_t lineStart = lf == std::string::npos ? 0 : lf + 1;
        if (atEnd) state.secondLine += "\r\n";
        output.insert(lineStart, state.secondLine);
        if (!atEnd) output += "\r\n";
    } else {
        return;
    }
    state.secondLine.clear();
}

}  // namespace orv
