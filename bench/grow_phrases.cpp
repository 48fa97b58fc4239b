// Writes a phrase table FACTOR times the size of a given one: the original
// text unchanged, then for every character a block of made-up phrases of two
// to four characters holding it, as many bytes per character as its own
// records times FACTOR - 1. The made-up phrases come after the real ones, so
// the real ones still decide wherever they match; what grows is what a
// lookup has to tell apart. The same input gives the same bytes.
//
//   grow_phrases FACTOR IN_DAT OUT_DAT     (e.g. grow_phrases 4 dat/e2.dat e2-x4.dat)
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include "dictionary/char_dictionary.h"
#include "dictionary/dictionary_loader.h"
#include "dictionary/scrambled_file.h"
#include "text/gbk.h"

namespace {

// A random character of the GB2312 level-1 hanzi (B0A1 to D7F9).
std::string randomHanzi(std::mt19937& rng) {
    for (;;) {
        const auto lead = static_cast<unsigned char>(0xB0 + rng() % (0xD7 - 0xB0 + 1));
        const auto trail = static_cast<unsigned char>(0xA1 + rng() % (0xFE - 0xA1 + 1));
        if (lead == 0xD7 && trail > 0xF9) continue;
        return std::string{static_cast<char>(lead), static_cast<char>(trail)};
    }
}

// The reading of the first line of `records` (LF, reading, space, phrases...).
std::string firstReading(std::string_view records) {
    const std::size_t start = records.find_first_not_of("\r\n");
    if (start == std::string_view::npos) return "x1";
    const std::size_t end = records.find_first_of(" \r\n", start);
    return std::string(records.substr(start, end == std::string_view::npos ? end : end - start));
}

// At least `wanted` bytes of made-up phrases of `ch`, in one block.
std::string madeUpBlock(std::mt19937& rng, const std::string& ch, std::string_view records,
                        std::size_t wanted) {
    std::string block = "\n." + ch + "\n" + firstReading(records);
    std::size_t added = 0;
    while (added < wanted) {
        const std::size_t length = 2 + rng() % 3;
        const std::size_t place = rng() % length;
        std::string phrase;
        for (std::size_t k = 0; k < length; ++k)
            phrase += k == place ? ch : randomHanzi(rng);
        block += " " + phrase;
        added += 1 + phrase.size();
    }
    return block + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: grow_phrases FACTOR IN_DAT OUT_DAT\n", stderr);
        return 2;
    }
    const double factor = std::atof(argv[1]);
    std::string text;
    if (factor < 1.0 || orv::readScrambledFile(text, argv[2]) != orv::ScrambledRead::ok) {
        std::fprintf(stderr, "grow_phrases: cannot read %s (or bad factor)\n", argv[2]);
        return 1;
    }
    orv::PhraseMap map;
    orv::parsePhraseText(text, map);
    // In code order, so that the output does not depend on the hash map's.
    const std::map<std::string, std::string> ordered(map.begin(), map.end());
    // Each character's share of the growth follows the size of its records.
    std::size_t recordBytes = 0;
    for (const auto& entry : ordered)
        recordBytes += entry.second.size();
    const double scale = (factor - 1.0) * static_cast<double>(text.size()) /
                         static_cast<double>(recordBytes == 0 ? 1 : recordBytes);
    std::mt19937 rng(30);
    std::string grown = text;
    for (const auto& [ch, records] : ordered) {
        if (ch.size() != 2 || !orv::gbk::isLeadByte(ch[0])) continue;
        const auto wanted = static_cast<std::size_t>(static_cast<double>(records.size()) * scale);
        grown += madeUpBlock(rng, ch, records, wanted);
    }
    if (!orv::writeScrambledFile(grown, argv[3])) {
        std::fprintf(stderr, "grow_phrases: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("grow_phrases: %zu bytes -> %zu bytes (%.2fx), %zu characters\n", text.size(),
                grown.size(), static_cast<double>(grown.size()) / static_cast<double>(text.size()),
                ordered.size());
    return 0;
}
