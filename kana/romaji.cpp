#include "kana/romaji.h"

#include <algorithm>

#include "kana/kana_text.h"
#include "reading/conversion_flags.h"
#include "text/ascii.h"
#include "text/gbk.h"

namespace orv::kana {

namespace {

bool isTwoByte(std::string_view text, std::size_t pos) {
    return gbk::charLength(text, pos) == 2;
}

std::uint32_t pairKey(unsigned first, unsigned second) {
    return (static_cast<std::uint32_t>(first) << 16) | second;
}

// The table text after position `from`: up to the next LF, leading white
// space skipped, cut at the first space, trailing white space removed.
std::string valueAt(std::string_view table, std::size_t from) {
    std::string_view rest = table.substr(from);
    rest = rest.substr(0, rest.find('\n'));
    while (!rest.empty() && gbk::isSpace(rest.front()))
        rest.remove_prefix(1);
    rest = rest.substr(0, rest.find(' '));
    while (!rest.empty() && gbk::isSpace(rest.back()))
        rest.remove_suffix(1);
    return std::string(rest);
}

std::string cased(std::string romaji, std::uint32_t flags) {
    if (flags & flag::capitalize) {
        if (!romaji.empty()) romaji[0] = ascii::toUpper(romaji[0]);
    } else if (flags & flag::allCaps) {
        gbk::toUpperAscii(romaji);
    }
    return romaji;
}

enum class UnitKind { singleByte, kana, other };

struct Unit {
    std::size_t length = 1;
    UnitKind kind = UnitKind::singleByte;
    std::string kana;    // as shown
    std::string romaji;  // empty when the table has none
};

// A kana, or a pair the table lists, at `pos` (a two-byte character); its
// romaji in lower case.
Unit syllableAt(const RomajiTable& table, std::string_view text, std::size_t pos) {
    const UnitKind kind = isKana(gbk::code(text, pos)) ? UnitKind::kana : UnitKind::other;
    const std::size_t next = pos + 2;
    const bool pair = next < text.size() && isTwoByte(text, next) && table.has(text.substr(pos, 4));
    const std::string kana(text.substr(pos, pair ? 4 : 2));
    return Unit{kana.size(), kind, kana, table.romajiOf(kana, 0)};
}

// The unit at `pos`; its romaji in lower case. Units are built whole, not
// assigned field by field (which GCC 12 misreads as overlapping copies).
Unit plainUnitAt(const RomajiTable& table, std::string_view text, std::size_t pos) {
    if (!isTwoByte(text, pos)) {
        const std::string ch(text.substr(pos, 1));
        return Unit{1, UnitKind::singleByte, ch, ch};
    }
    const std::string_view ch = text.substr(pos, 2);
    if (ch == ideographicSpace) return Unit{2, UnitKind::singleByte, " ", " "};
    if (ch == particleMarker) return Unit{2, UnitKind::kana, std::string(hiraganaHa), "wa"};
    const unsigned code = gbk::code(text, pos);
    const std::size_t next = pos + 2;
    const bool kanaNext =
        next < text.size() && isTwoByte(text, next) && isKana(gbk::code(text, next));
    if (isSokuon(code) && kanaNext) {
        // っ doubles the first letter of the syllable after it, which it
        // joins: まっちゃ reads ma + ccha, ちょっと cho + tto.
        const Unit rest = syllableAt(table, text, next);
        std::string romaji = rest.romaji.empty() ? std::string() : rest.romaji[0] + rest.romaji;
        return Unit{2 + rest.length, UnitKind::kana, std::string(ch) + rest.kana,
                    std::move(romaji)};
    }
    if (isKana(code) && kanaNext && isSyllabicN(gbk::code(text, next)))
        return Unit{4, UnitKind::kana, std::string(text.substr(pos, 4)),
                    table.romajiOf(ch, 0) + "n"};
    return syllableAt(table, text, pos);
}

// The unit at `pos`, its romaji cased as the option bits ask (a capital
// starts each unit: KiPpu).
Unit unitAt(const RomajiTable& table, std::string_view text, std::size_t pos, std::uint32_t flags) {
    Unit unit = plainUnitAt(table, text, pos);
    if (unit.kind != UnitKind::singleByte) unit.romaji = cased(std::move(unit.romaji), flags);
    return unit;
}

}  // namespace

RomajiTable::RomajiTable(std::string_view table) {
    for (std::size_t pos = 0; pos < table.size(); pos += gbk::charLength(table, pos)) {
        if (!isTwoByte(table, pos)) continue;
        const unsigned first = gbk::code(table, pos);
        if (!entries_.contains(first)) entries_.emplace(first, valueAt(table, pos + 2));
        const std::size_t next = pos + 2;
        if (next < table.size() && isTwoByte(table, next)) {
            const std::uint32_t key = pairKey(first, gbk::code(table, next));
            if (!entries_.contains(key)) entries_.emplace(key, valueAt(table, next + 2));
        }
    }
}

bool RomajiTable::has(std::string_view kana) const {
    if (kana.size() == 2 && isTwoByte(kana, 0)) return entries_.contains(gbk::code(kana, 0));
    if (kana.size() == 4 && isTwoByte(kana, 0) && isTwoByte(kana, 2))
        return entries_.contains(pairKey(gbk::code(kana, 0), gbk::code(kana, 2)));
    return false;
}

std::string RomajiTable::romajiOf(std::string_view kana, std::uint32_t flags) const {
    std::uint32_t key = 0;
    if (kana.size() == 2 && isTwoByte(kana, 0)) {
        key = gbk::code(kana, 0);
    } else if (kana.size() == 4 && isTwoByte(kana, 0) && isTwoByte(kana, 2)) {
        key = pairKey(gbk::code(kana, 0), gbk::code(kana, 2));
    } else {
        return {};
    }
    const auto found = entries_.find(key);
    return found == entries_.end() ? std::string() : cased(found->second, flags);
}

RomajiLines romajiLines(const RomajiTable& table, std::string_view kana, std::uint32_t flags,
                        bool align) {
    RomajiLines lines;
    for (std::size_t pos = 0; pos < kana.size();) {
        if (pos > 0 && (flags & flag::spaces)) {
            lines.romaji += ' ';
            lines.kana += ' ';
        }
        const Unit unit = unitAt(table, kana, pos, flags);
        pos += unit.length;
        lines.romaji += unit.romaji;
        lines.kana += unit.kana;
        if (align) {
            const std::size_t width = std::max(lines.romaji.size(), lines.kana.size());
            lines.romaji.resize(width, ' ');
            lines.kana.resize(width, ' ');
        }
    }
    while (!lines.romaji.empty() && gbk::isSpace(lines.romaji.back()))
        lines.romaji.pop_back();
    return lines;
}

std::string kanaToRomaji(const RomajiTable& table, std::string_view kana, std::uint32_t flags) {
    RomajiLines lines = romajiLines(table, kana, flags, true);
    return lines.romaji + "\r\n" + lines.kana;
}

std::string annotateKanaWithRomaji(const RomajiTable& table, std::string_view kana,
                                   std::uint32_t flags, const KanaMarks& marks) {
    std::string out;
    for (std::size_t pos = 0; pos < kana.size();) {
        const Unit unit = unitAt(table, kana, pos, flags);
        // The ideographic space is kept as it was typed.
        out += unit.length == 2 && kana.substr(pos, 2) == ideographicSpace
                   ? std::string(ideographicSpace)
                   : unit.kana;
        if (unit.kind == UnitKind::kana && !unit.romaji.empty())
            out += marks.left + unit.romaji + marks.right;
        pos += unit.length;
    }
    return out;
}

std::string markParticles(std::string_view text) {
    std::string marked(text);
    gbk::replaceAll(marked, hiraganaHa, particleMarker);
    return marked;
}

}  // namespace orv::kana
