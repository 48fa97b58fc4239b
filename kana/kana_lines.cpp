#include "kana/kana_lines.h"

#include <algorithm>

#include "kana/kana_text.h"
#include "layout/layout_writer.h"
#include "reading/conversion_flags.h"
#include "text/gbk.h"

namespace orv::kana {

namespace {

bool isTwoByte(std::string_view text, std::size_t pos) {
    return gbk::charLength(text, pos) == 2;
}

bool kanaAt(std::string_view text, std::size_t pos) {
    return pos < text.size() && isTwoByte(text, pos) && isKana(gbk::code(text, pos));
}

// A character that is neither kanji, kana nor a punctuation mark of the list:
// full-width letters and digits, brackets, symbols, characters GBK stands in
// for. They are read by no one and end the unit before them.
bool symbolAt(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || !isTwoByte(text, pos)) return false;
    const unsigned code = gbk::code(text, pos);
    return !isKana(code) && !isKanji(code) && !isFullWidthPunctuation(text.substr(pos, 2));
}

// The length of `text` without its last `count` characters; npos when it has
// no more than `count`.
std::size_t withoutLast(std::string_view text, std::size_t count) {
    if (count == 0) return text.empty() ? std::string_view::npos : text.size();
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < text.size(); pos += gbk::charLength(text, pos))
        starts.push_back(pos);
    return starts.size() <= count ? std::string_view::npos : starts[starts.size() - count];
}

enum class Layout { readingOnly, readingAbove, hanziAbove, hanziLeft, readingLeft };

// The first layout bit in the dialog's order wins.
Layout layoutOf(std::uint32_t flags) {
    if (flags & flag::readingAbove) return Layout::readingAbove;
    if (flags & flag::hanziAbove) return Layout::hanziAbove;
    if (flags & flag::hanziLeft) return Layout::hanziLeft;
    if (flags & flag::readingLeft) return Layout::readingLeft;
    return Layout::readingOnly;
}

bool hasReading(const ReadingGroup& group) {
    return group.size() > 1;
}

// The reading shown for a group: its first candidate, or with 0x80 all of
// them joined by "|"; a group without reading shows its text.
std::string readingOf(const ReadingGroup& group, std::uint32_t flags) {
    if (!hasReading(group)) return group[0];
    if (!(flags & flag::toneMarks)) return group[1];
    std::string joined = group[1];
    for (std::size_t i = 2; i < group.size(); ++i)
        joined += "|" + group[i];
    return joined;
}

void trimEnd(std::string& text) {
    while (!text.empty() && gbk::isSpace(text.back()))
        text.pop_back();
}

void padTo(std::string& text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
}

// Lines built group by group, each group padded to one width in all of them.
struct AlignedLines {
    std::vector<std::string> lines;

    explicit AlignedLines(std::size_t count) : lines(count) {}

    // Appends one piece per line, each padded to the longest.
    void add(const std::vector<std::string>& pieces, bool space) {
        std::size_t width = 0;
        for (const std::string& piece : pieces)
            width = std::max(width, piece.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string& line = lines[i];
            line += pieces[i];
            padTo(line, line.size() + width - pieces[i].size());
            if (space) line += ' ';
        }
    }

    std::string joined() {
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            trimEnd(lines[i]);
            if (i > 0) out += "\r\n";
            out += lines[i];
        }
        return out;
    }
};

std::string sideBySide(const std::vector<ReadingGroup>& groups, std::uint32_t flags, bool textFirst,
                       const RomajiTable& romaji, const KanaMarks& marks) {
    const bool toRomaji = flags & flag::hanziOnly;
    std::string out;
    for (const ReadingGroup& group : groups) {
        const std::string& text = group[0];
        std::string reading = readingOf(group, flags);
        if (hasReading(group) && reading != text) {
            // Only the romaji line is shown, so it is not aligned to the kana.
            if (toRomaji) reading = romajiLines(romaji, reading, flags, false).romaji;
            const std::string& first = textFirst ? text : reading;
            const std::string& second = textFirst ? reading : text;
            out += marks.front + first + marks.left + second + marks.right + marks.end;
        } else if (toRomaji) {
            out += annotateKanaWithRomaji(romaji, markParticles(text), flags, marks);
        } else {
            out += text;
        }
        if (flags & flag::spaces) out += ' ';
    }
    return out;
}

// Reading line and text line (kana), or romaji, kana and text lines.
std::string twoLines(const std::vector<ReadingGroup>& groups, std::uint32_t flags,
                     bool readingFirst, const RomajiTable& romaji) {
    const bool toRomaji = flags & flag::hanziOnly;
    const bool space = flags & flag::spaces;
    AlignedLines aligned(toRomaji ? 3 : 2);
    for (const ReadingGroup& group : groups) {
        const std::string& text = group[0];
        if (!toRomaji) {
            std::string reading = readingOf(group, flags);
            aligned.add(readingFirst ? std::vector{reading, text} : std::vector{text, reading},
                        space);
            continue;
        }
        const std::string kana = hasReading(group) ? readingOf(group, flags) : markParticles(text);
        RomajiLines lines = romajiLines(romaji, kana, flags, true);
        aligned.add(readingFirst ? std::vector{lines.romaji, lines.kana, text}
                                 : std::vector{text, lines.romaji, lines.kana},
                    space);
    }
    return aligned.joined();
}

std::string readingsOnly(const std::vector<ReadingGroup>& groups, std::uint32_t flags,
                         const RomajiTable& romaji) {
    const bool space = flags & flag::spaces;
    if (flags & flag::hanziOnly) {
        AlignedLines aligned(2);
        for (const ReadingGroup& group : groups) {
            const std::string kana =
                hasReading(group) ? readingOf(group, flags) : markParticles(group[0]);
            RomajiLines lines = romajiLines(romaji, kana, flags, true);
            aligned.add({lines.romaji, lines.kana}, space);
        }
        return aligned.joined();
    }
    std::string out;
    for (const ReadingGroup& group : groups) {
        out += readingOf(group, flags);
        if (space) out += ' ';
    }
    return out;
}

}  // namespace

void getReverseReadings(InputMethodLayer& ime, std::string_view unit, std::size_t kanaCount,
                        std::uint32_t flags, ReadingGroup& group) {
    const std::size_t kanjiEnd = withoutLast(unit, kanaCount);
    if (kanjiEnd == std::string_view::npos || kanjiEnd == 0) return;
    group.emplace_back(unit.substr(0, kanjiEnd));
    const std::optional<std::vector<std::string>> candidates = ime.reverseConversion(unit);
    if (!candidates) return;
    const bool all = flags & flag::toneMarks;
    for (const std::string& candidate : *candidates) {
        if (gbk::equalsIgnoreAsciiCase(candidate, unit)) break;
        const std::size_t end = withoutLast(candidate, kanaCount);
        // A candidate no longer than the kana reads nothing for the kanji.
        if (end == std::string_view::npos || end == 0) continue;
        std::string reading = candidate.substr(0, end);
        if (all) {
            if (std::find(group.begin(), group.end(), reading) != group.end()) break;
        } else if (group.size() >= 2) {
            break;
        }
        group.push_back(std::move(reading));
    }
}

std::vector<ReadingGroup> readingGroups(InputMethodLayer& ime, std::string_view line,
                                        std::uint32_t flags) {
    std::vector<ReadingGroup> groups;
    std::size_t start = 0;  // of the pending unit
    // Looks up the pending unit up to `end`, which holds `kanaCount` kana at
    // its end.
    auto lookUp = [&](std::size_t end, std::size_t kanaCount) {
        if (end <= start) return;
        ReadingGroup group;
        getReverseReadings(ime, line.substr(start, end - start), kanaCount, flags, group);
        if (!group.empty()) groups.push_back(std::move(group));
    };
    auto plain = [&](std::size_t from, std::size_t to) {
        groups.push_back(ReadingGroup{std::string(line.substr(from, to - from))});
        start = to;
    };

    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t end = pos;
        if (!isTwoByte(line, pos)) {
            lookUp(pos, 0);
            while (end < line.size() && !isTwoByte(line, end))
                ++end;
            plain(pos, end);
        } else if (kanaAt(line, pos)) {
            while (kanaAt(line, end))
                end += 2;
            lookUp(end, (end - pos) / 2);
            plain(pos, end);
        } else if (isKanji(gbk::code(line, pos))) {
            pos += 2;
            continue;
        } else {
            lookUp(pos, 0);
            end = pos + 2;
            if (symbolAt(line, pos))
                while (symbolAt(line, end))
                    end += 2;
            plain(pos, end);
        }
        pos = end;
    }
    lookUp(line.size(), 0);
    return groups;
}

std::string layoutLine(const std::vector<ReadingGroup>& groups, std::uint32_t flags,
                       const RomajiTable& romaji, const KanaMarks& marks) {
    switch (layoutOf(flags)) {
        case Layout::readingAbove:
            return twoLines(groups, flags, true, romaji);
        case Layout::hanziAbove:
            return twoLines(groups, flags, false, romaji);
        case Layout::hanziLeft:
            return sideBySide(groups, flags, true, romaji, marks);
        case Layout::readingLeft:
            return sideBySide(groups, flags, false, romaji, marks);
        case Layout::readingOnly:
            break;
    }
    return readingsOnly(groups, flags, romaji);
}

void convertToKana(InputMethodLayer& ime, JapaneseIme& japanese, const RomajiTable& romaji,
                   const KanaMarks& marks, std::string_view text, std::uint32_t flags,
                   std::string& result) {
    ime.activate(japanese.layout);
    if (!ime.isInputMethod(japanese.layout)) {
        ime.toggleInputMethod();
        japanese.layout = ime.activeLayout();
    }
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t lf = text.find('\n', pos);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(pos, end - pos);
        while (!line.empty() && gbk::isSpace(line.back()))
            line.remove_suffix(1);
        if (!line.empty()) {
            result += layoutLine(readingGroups(ime, line, flags), flags, romaji, marks);
            trimEnd(result);
            result += "\r\n";
        }
        if (lf == std::string_view::npos) break;
        pos = lf + 1;
    }
    if (flags & flag::hanziOnly) gbk::replaceAll(result, particleMarker, hiraganaHa);
    ime.releaseContext();
    ime.activate(japanese.startLayout);
}

}  // namespace orv::kana
