#include "synthetic_dat.h"

#include <array>
#include <cstdint>
#include <vector>

#include "dictionary/scrambled_file.h"
#include "text/file_bytes.h"

namespace orv::bench {
namespace {

// Common toneless syllables; readings combine one of them with a tone digit.
constexpr std::array<std::string_view, 96> kBases = {
    "a",    "ai",    "an",   "ang",  "ba",    "bai",  "ban",   "bang",  "bei",  "ben",   "bi",
    "bian", "biao",  "bu",   "cai",  "chang", "chen", "cheng", "chi",   "chu",  "chuan", "da",
    "dai",  "dang",  "de",   "di",   "dian",  "dong", "du",    "duan",  "er",   "fa",    "fang",
    "fen",  "feng",  "gao",  "ge",   "gong",  "guo",  "hai",   "han",   "hao",  "he",    "hong",
    "hua",  "huang", "hui",  "ji",   "jia",   "jian", "jiang", "jin",   "jing", "ju",    "jue",
    "kai",  "ke",    "lai",  "li",   "liang", "liu",  "long",  "lv",    "ma",   "men",   "mian",
    "ming", "nan",   "neng", "nv",   "ping",  "qi",   "qian",  "qing",  "ren",  "shang", "shi",
    "shui", "shuo",  "ta",   "tian", "wang",  "wei",  "wen",   "xi",    "xian", "xiang", "xin",
    "xing", "yang",  "ye",   "yi",   "you",   "yu",   "zhong", "zhuang"};

std::uint32_t mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

void appendChar(std::string& out, unsigned code) {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

// GB2312 level-1 hanzi (B0A1..D7F9): the common characters of running text.
unsigned commonHanzi(std::uint32_t n) {
    const unsigned index = n % (40 * 94);
    return ((0xB0 + index / 94) << 8) | (0xA1 + index % 94);
}

std::vector<unsigned> allHanzi() {
    std::vector<unsigned> codes;
    for (unsigned code = 0x8140; code <= 0xFEFE; ++code)
        if (isSyntheticHanzi(code)) codes.push_back(code);
    return codes;
}

std::string charReadingText(bool alt) {
    std::string text;
    for (unsigned code : allHanzi()) {
        appendChar(text, code);
        if (alt) text += 'j';  // a different spelling for the second notation
        text += syntheticReading(code);
        text += "\r\n";
    }
    return text;
}

// Phrase blocks for every seventh common character: two readings, each with
// a handful of two- and three-character phrases that contain the character.
std::string phraseText() {
    std::string text;
    for (std::uint32_t n = 0; n < 40 * 94; n += 7) {
        const unsigned ch = commonHanzi(n);
        text += ".";
        appendChar(text, ch);
        text += "\r\n";
        for (unsigned r = 0; r < 2; ++r) {
            text += syntheticReading(ch ^ (r * 0x11));
            for (std::uint32_t k = 0; k < 6; ++k) {
                text += ' ';
                const std::uint32_t seed = mix(n * 16 + r * 8 + k);
                if (k % 2 == 0) appendChar(text, ch);
                appendChar(text, commonHanzi(seed));
                if (k % 2 != 0) appendChar(text, ch);
                if (k >= 4) appendChar(text, commonHanzi(seed >> 12));
            }
            text += "\r\n";
        }
    }
    return text;
}

// 注音符号 letters are GBK A8C5..A8E9.
std::string bopomofoText() {
    std::string text;
    for (std::size_t i = 0; i < kBases.size(); ++i) {
        text += kBases[i];
        text += '\t';
        const std::uint32_t seed = mix(static_cast<std::uint32_t>(i));
        appendChar(text, 0xA8C5 + seed % 37);
        appendChar(text, 0xA8C5 + (seed >> 8) % 37);
        text += '\n';
    }
    return text;
}

std::string wubiText() {
    std::string text;
    for (unsigned code : allHanzi()) {
        appendChar(text, code);
        text += ' ';
        const std::uint32_t seed = mix(code);
        for (int i = 0; i < 4; ++i)
            text += static_cast<char>('a' + (seed >> (5 * i)) % 25);
        text += ',';
        for (int i = 0; i < 3; ++i)
            text += static_cast<char>('a' + (seed >> (5 * i + 2)) % 25);
        text += "\r\n";
    }
    return text;
}

std::string kanaText() {
    std::string text;
    for (std::uint32_t n = 0; n < 40 * 94; ++n) {
        appendChar(text, commonHanzi(n));
        appendChar(text, 0xA4A2 + mix(n) % 80);  // a hiragana letter
        text += "\n";
    }
    return text;
}

std::string wordList(unsigned length, std::uint32_t count) {
    std::string text;
    for (std::uint32_t w = 0; w < count; ++w)
        for (unsigned i = 0; i <= length; ++i)
            if (i < length)
                appendChar(text, commonHanzi(mix(w * 8 + i + length * 1000003U) % 1200));
            else
                text += "\r\n";
    return text;
}

}  // namespace

bool isSyntheticHanzi(unsigned code) {
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFF;
    const bool gb2312 = lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
    const bool gbk3 = lead >= 0x81 && lead <= 0xA0 && trail >= 0x40 && trail <= 0xFE;
    const bool gbk4 = lead >= 0xAA && lead <= 0xFE && trail >= 0x40 && trail <= 0xA0;
    return trail != 0x7F && (gb2312 || gbk3 || gbk4);
}

std::string syntheticReading(unsigned code) {
    const std::uint32_t seed = mix(code);
    std::string reading(kBases[seed % kBases.size()]);
    reading += static_cast<char>('1' + (seed >> 8) % 5);
    return reading;
}

bool writeSyntheticDat(const std::filesystem::path& startFolder) {
    const auto dat = startFolder / "dat";
    std::error_code ec;
    std::filesystem::create_directories(dat, ec);
    if (ec) return false;
    const std::string phrases = phraseText();
    bool ok = writeScrambledFile(charReadingText(false), dat / "e3.dat") &&
              writeScrambledFile(phrases, dat / "e2.dat") &&
              writeScrambledFile(bopomofoText(), dat / "e4.dat") &&
              writeScrambledFile(wubiText(), dat / "e9.dat") &&
              writeScrambledFile(charReadingText(true), dat / "e8.dat") &&
              writeScrambledFile(phrases, dat / "e7.dat") &&
              writeScrambledFile(kanaText(), dat / "e1.dat");
    const std::array<std::uint32_t, 4> counts = {40000, 12000, 9000, 1500};
    for (unsigned n = 2; ok && n <= 5; ++n)
        ok = static_cast<bool>(writeFileBytes(dat / ("分词" + std::to_string(n) + ".txt"),
                                              wordList(n, counts[n - 2])));
    return ok;
}

std::string syntheticGbkText(std::size_t bytes) {
    static constexpr std::array<std::string_view, 8> kWords = {
        "the ", "file ", "-l ", "ls ", "Debian ", "options ", "--help ", "2024 "};
    std::string text;
    text.reserve(bytes + 16);
    for (std::uint32_t n = 0; text.size() < bytes; ++n) {
        const std::uint32_t seed = mix(n);
        if (seed % 10 < 4) {  // a run of hanzi, most of them common ones
            for (std::uint32_t k = 0; k <= seed % 5; ++k)
                appendChar(text, k == 3 ? 0x8140 + (seed >> 10) % 0x3E
                                        : commonHanzi(mix(seed + k) % 2000));
        } else if (seed % 10 < 9) {
            text += kWords[(seed >> 4) % kWords.size()];
        } else {
            text += (seed >> 4) % 3 == 0 ? "\r\n" : ", ";
        }
    }
    return text;
}

}  // namespace orv::bench
