#include "reading/polyphone.h"

#include <bit>

#include "text/ascii.h"
#include "text/gbk.h"

namespace orv {

namespace {

// A window counts only as a whole phrase: the bytes around it are not part of
// a longer Chinese word.
std::size_t findWholePhrase(std::string_view records, std::string_view window) {
    // Most windows occur nowhere at all; a plain byte search says so fastest.
    if (records.find(window) == std::string_view::npos) return gbk::npos;
    for (std::size_t at = gbk::find(records, window); at != gbk::npos;
         at = gbk::find(records, window, at + gbk::charLength(records, at))) {
        const bool before = at == 0 || !gbk::isLeadByte(records[at - 1]);
        const std::size_t end = at + window.size();
        const bool after = end >= records.size() || !gbk::isLeadByte(records[end]);
        if (before && after) return at;
    }
    return gbk::npos;
}

bool hasSpaceOrTab(std::string_view window) {
    for (char c : window)
        if (c == ' ' || c == '\t') return true;
    return false;
}

// The windows around the character in the order they are tried; the first
// found as a whole phrase decides.
using Window = WindowShape;
constexpr const auto& kWindows = kWindowShapes;

}  // namespace

std::string scanPhraseBlocks(std::string_view text, std::string_view ch) {
    std::string key(".");
    key.append(ch);
    std::string records;
    std::size_t at = gbk::find(text, key);
    while (at != gbk::npos) {
        const std::size_t start = at + key.size();
        const std::size_t next = gbk::find(text, ".", start);
        const std::size_t end = next == gbk::npos ? text.size() : (next > start ? next - 1 : start);
        records.append(text, start, end - start);
        if (next == gbk::npos) break;
        at = gbk::find(text, key, next);
    }
    return records;
}

std::string collectPhraseRecords(const CharDictionary& dict, PhraseTable table,
                                 std::string_view ch) {
    if (table == PhraseTable::standard) {
        auto it = dict.polyphonePhrases.find(std::string(ch));
        return it == dict.polyphonePhrases.end() ? std::string() : it->second;
    }
    const std::string_view text = dict.altPolyphonePhrases;
    // A text changed since it was indexed is walked instead.
    if (ch.size() != 2 || !gbk::isLeadByte(ch[0]) || !dict.altPhraseBlocks.builtFor(text))
        return scanPhraseBlocks(text, ch);
    std::string joined;
    return std::string(dict.altPhraseBlocks.records(gbk::code(ch, 0), text, joined));
}

namespace {

// Where the first window around `pos` occurs as a whole phrase in `records`,
// and the window's width; npos when none does.
struct WindowMatch {
    std::size_t at = gbk::npos;
    std::size_t width = 0;
};

// Tries the windows around the character at `pos` in order. A window is
// tried when `mayMatch(w)` lets it through (asked first, also about windows
// that do not fit), it fits in the text and holds no space or TAB;
// `find(window, w)` then gives where it occurs as a whole phrase, or npos.
template <typename MayMatch, typename Find>
WindowMatch firstWindow(std::string_view text, std::size_t pos, MayMatch mayMatch, Find find) {
    for (const Window& w : kWindows) {
        if (!mayMatch(w) || pos < w.back || pos - w.back + w.width > text.size()) continue;
        const std::string_view window = text.substr(pos - w.back, w.width);
        if (hasSpaceOrTab(window)) continue;
        const std::size_t at = find(window, w);
        if (at != gbk::npos) return WindowMatch{at, w.width};
    }
    return {};
}

// The rule itself: each window searched for in the records.
WindowMatch scanWindows(std::string_view records, std::string_view text, std::size_t pos) {
    return firstWindow(
        text, pos, [](const Window&) { return true; },
        [&](std::string_view window, const Window&) { return findWholePhrase(records, window); });
}

// The two-byte cells around the character at `pos` that a window may
// cover, as bits: bit 3 + c for the cell starting at pos + 2c (c from -3 to
// 3), set when the cell lies inside the text and holds no space or TAB. A
// window fits and is clear of blanks exactly when all its cells are set.
unsigned usableCells(std::string_view text, std::size_t pos, bool before, bool after) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    unsigned cells = 0;
    for (int c = before ? -3 : 0; c <= (after ? 3 : 0); ++c) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(pos) + 2 * c;
        if (at < 0 || static_cast<std::size_t>(at) + 2 > text.size()) continue;
        if (blank(text[static_cast<std::size_t>(at)]) ||
            blank(text[static_cast<std::size_t>(at) + 1]))
            continue;
        cells |= 1u << (3 + c);
    }
    return cells;
}

// The same match as scanWindows, from the lookup over the records. A window
// reaching back holds the two bytes before the character, one reaching past
// it the two after it: only windows of the shapes the records have with
// those bytes there need a look. The bits rule most places out in one test;
// the shapes answer exactly where they do not.
WindowMatch lookUpWindows(const PhraseWindows& index, std::string_view text, std::size_t pos) {
    const NeighbourBits& bits = index.neighbours();
    const bool before = pos >= 2 && bits.mayPrecede(text[pos - 2], text[pos - 1]);
    const bool after = pos + 4 <= text.size() && bits.mayFollow(text[pos + 2], text[pos + 3]);
    if (!before && !after) return {};
    const unsigned backShapes = before ? index.shapesBefore(text[pos - 2], text[pos - 1]) : 0;
    const unsigned afterShapes = after ? index.shapesAfter(text[pos + 2], text[pos + 3]) : 0;
    unsigned shapes = (backShapes | kShapesNotBack) & (afterShapes | kShapesNotAfter);
    if (shapes == 0) return {};
    const unsigned cells = usableCells(text, pos, backShapes != 0, afterShapes != 0);
    for (; shapes != 0; shapes &= shapes - 1) {
        const Window& w = kWindows[std::countr_zero(shapes)];
        const unsigned need = ((1u << (w.width / 2)) - 1) << (3 - w.back / 2);
        if ((cells & need) != need) continue;
        const std::size_t at = index.find(text.substr(pos - w.back, w.width));
        if (at != gbk::npos) return WindowMatch{at, w.width};
    }
    return {};
}

}  // namespace

std::optional<PolyphoneReading> resolvePolyphone(const CharDictionary& dict, PhraseTable table,
                                                 std::string_view ch, std::string_view text,
                                                 std::size_t pos, std::string* polyphoneChars) {
    const std::string records = collectPhraseRecords(dict, table, ch);
    if (records.empty()) return std::nullopt;
    return resolveFromRecords(records, nullptr, ch, text, pos, polyphoneChars);
}

std::optional<PolyphoneReading> resolveFromRecords(std::string_view records,
                                                   const PhraseWindows* windows,
                                                   std::string_view ch, std::string_view text,
                                                   std::size_t pos, std::string* polyphoneChars) {
    // The end of the records counts as the line end that closes the last line.
    if (polyphoneChars) polyphoneChars->append(ch);
    const bool doubled = pos + 3 < text.size() && text[pos + 2] == ch[0] && text[pos + 3] == ch[1];

    const WindowMatch match =
        windows ? lookUpWindows(*windows, text, pos) : scanWindows(records, text, pos);
    if (match.at == gbk::npos) return std::nullopt;
    const std::size_t matchEnd = match.at + match.width;

    PolyphoneReading result;
    if (doubled) {
        std::size_t e = matchEnd;
        while (e < records.size() && ascii::isLetterOrDigit(records[e]))
            ++e;
        result.second = std::string(records.substr(matchEnd, e - matchEnd));
    }
    std::size_t lineStart = 0;
    if (windows) {
        lineStart = windows->lineStart(match.at);
    } else {
        const std::size_t lf = records.rfind('\n', match.at);
        lineStart = lf == std::string_view::npos ? 0 : lf + 1;
    }
    const std::size_t space = records.find(' ', lineStart);
    if (space == std::string_view::npos) return std::nullopt;
    result.reading = std::string(records.substr(lineStart, space - lineStart));
    result.place = records.data() + lineStart;
    return result;
}

}  // namespace orv
