#include "reading/polyphone.h"

#include "text/gbk.h"

namespace orv {

namespace {

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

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

struct Window {
    std::size_t back;   // bytes before the character
    std::size_t width;  // bytes

    // The slots of the characters it spans (see Neighbourhood).
    int firstSlot() const { return 3 - static_cast<int>(back / 2); }
    int lastSlot() const { return firstSlot() + static_cast<int>(width / 2) - 1; }
};

// The windows around the character in the order they are tried: four
// characters, then three, then two, and at each width the one reaching
// furthest back first. The first found as a whole phrase decides.
constexpr Window kWindows[] = {{6, 8}, {4, 8}, {2, 8}, {0, 8}, {4, 6},
                               {2, 6}, {0, 6}, {2, 4}, {0, 4}};

}  // namespace

std::string collectPhraseRecords(const CharDictionary& dict, PhraseTable table,
                                 std::string_view ch) {
    if (table == PhraseTable::standard) {
        auto it = dict.polyphonePhrases.find(std::string(ch));
        return it == dict.polyphonePhrases.end() ? std::string() : it->second;
    }
    const std::string_view text = dict.altPolyphonePhrases;
    const std::string key = "." + std::string(ch);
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

// The characters around the one being resolved: slot 3 is the character
// itself, slots 0-2 the three before it, 4-6 the three after it. A slot is
// whole when a lead byte stands there with a byte after it.
class Neighbourhood {
  public:
    Neighbourhood(std::string_view text, std::size_t pos, const PhraseWindows& index)
        : index_(index) {
        for (int k = 0; k < 7; ++k) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(pos) + 2 * (k - 3);
            whole_[k] = at >= 0 && static_cast<std::size_t>(at) + 1 < text.size() &&
                        gbk::isLeadByte(text[static_cast<std::size_t>(at)]);
            if (whole_[k]) code_[k] = gbk::code(text, static_cast<std::size_t>(at));
        }
    }

    // True only when no window can be found in the records. With every slot
    // a whole character or outside the text, every window is made of whole
    // characters and holds the character together with the one before it or
    // the one after it; when neither pair stands side by side in the records,
    // no window does.
    bool nothingCanMatch(std::size_t pos, std::size_t size) {
        for (int k = 0; k < 7; ++k) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(pos) + 2 * (k - 3);
            const bool outside = at < 0 || static_cast<std::size_t>(at) + 1 >= size;
            if (!whole_[k] && !outside) return false;
        }
        return !pair(2) && !pair(3);
    }

    // Whether the window over slots [first, last] is made of whole characters.
    bool whole(int first, int last) const {
        for (int k = first; k <= last; ++k)
            if (!whole_[k]) return false;
        return true;
    }

    // False only when some neighbouring pair of the window (made of whole
    // characters) never stands side by side in the records, so the window
    // cannot be found there. The pairs next to the character itself come
    // first, as they rule out most windows at once.
    bool pairsOccur(int first, int last) {
        if (first < 3 && !pair(2)) return false;
        if (last > 3 && !pair(3)) return false;
        for (int k = first; k < last; ++k)
            if (!pair(k)) return false;
        return true;
    }

  private:
    bool pair(int k) {
        if (pair_[k] == unknown)
            pair_[k] =
                whole_[k] && whole_[k + 1] && index_.hasPair(code_[k], code_[k + 1]) ? yes : no;
        return pair_[k] == yes;
    }

    enum : char { unknown, yes, no };
    const PhraseWindows& index_;
    bool whole_[7] = {};
    unsigned code_[7] = {};
    char pair_[6] = {};
};

// The same match as scanWindows, from the lookups over the records. Windows
// that cannot be found are ruled out first by the bytes beside the character
// and the pairs of characters, the rest looked up rather than searched for.
WindowMatch lookUpWindows(const PhraseWindows& index, std::string_view text, std::size_t pos) {
    // Every window reaching back holds the two bytes before the character,
    // every other one the two after it.
    const bool beforeMayMatch = pos >= 2 && index.bytesPrecede(text[pos - 2], text[pos - 1]);
    const bool afterMayMatch =
        pos + 4 <= text.size() && index.bytesFollow(text[pos + 2], text[pos + 3]);
    if (!beforeMayMatch && !afterMayMatch) return {};
    Neighbourhood around(text, pos, index);
    if (around.nothingCanMatch(pos, text.size())) return {};
    auto mayMatch = [&](const Window& w) {
        if (!(w.back > 0 ? beforeMayMatch : afterMayMatch)) return false;
        return !around.whole(w.firstSlot(), w.lastSlot()) ||
               around.pairsOccur(w.firstSlot(), w.lastSlot());
    };
    // Windows of whole characters are found in one step.
    auto find = [&](std::string_view window, const Window& w) {
        return around.whole(w.firstSlot(), w.lastSlot()) ? index.find(window)
                                                         : index.findHolding(window, w.back);
    };
    return firstWindow(text, pos, mayMatch, find);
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
        while (e < records.size() && isAlnum(records[e]))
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
    return result;
}

}  // namespace orv
