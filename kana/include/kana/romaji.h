// Romaji from kana, with the KanaReadingTable (dat/e1.dat: lines of a kana
// string of one or two characters followed by its romaji).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orv::kana {

// The brackets and sentence marks of the side-by-side layouts ("MARKLEFT",
// "MARKRIGHT", "MARKFRONT", "MARKEND"), GBK.
struct KanaMarks {
    std::string left = "(";
    std::string right = ")";
    std::string front;
    std::string end;
};

class RomajiTable {
  public:
    RomajiTable() = default;
    // Remembers, for every one- and two-character string of `table`, what
    // follows its first occurrence (on a character boundary): the text up to
    // the next LF, leading white space skipped, cut at the first space,
    // trailing white space removed.
    explicit RomajiTable(std::string_view table);

    // The romaji of a kana string of one or two characters, with a capital
    // first letter under the option bit 0x02, else all capitals under 0x04;
    // empty when the table lacks it.
    std::string romajiOf(std::string_view kana, std::uint32_t flags) const;
    bool has(std::string_view kana) const;

  private:
    std::unordered_map<std::uint32_t, std::string> entries_;
};

// A romaji line over the kana line it reads, unit by unit (a kana, a listed
// pair such as きゃ, a kana and ん, っ with the unit after it).
struct RomajiLines {
    std::string romaji;
    std::string kana;
};

// Walks `kana` (GBK; may hold other characters and the particle marker):
// single-byte characters go to both lines, the ideographic space becomes a
// space in both, the marker is は read "wa", っ doubles the first letter of
// the unit after it, a kana and ん read as one unit, a pair in the table
// reads as one unit. With `align` the shorter line is padded after each unit
// to the other's length; with the option bit 0x20 a space separates the
// units. Trailing white space is cut from the romaji line.
RomajiLines romajiLines(const RomajiTable& table, std::string_view kana, std::uint32_t flags,
                        bool align);

// The romaji line, CR LF, the kana line, aligned (the reading-only layout).
std::string kanaToRomaji(const RomajiTable& table, std::string_view kana, std::uint32_t flags);

// Every kana unit of `kana` followed by its romaji between the marks; other
// characters copied (the side-by-side layouts).
std::string annotateKanaWithRomaji(const RomajiTable& table, std::string_view kana,
                                   std::uint32_t flags, const KanaMarks& marks);

// Every は of `text` as the particle marker.
std::string markParticles(std::string_view text);

}  // namespace orv::kana
