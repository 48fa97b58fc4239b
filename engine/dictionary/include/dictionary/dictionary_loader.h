// Loads every table of CharDictionary from the dat folder: scrambled .dat
// files, then the user's plain .txt files put in front of them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/char_dictionary.h"
#include "text/reporter.h"

namespace orv {

struct LoadOptions {
    bool big5System = false;       // read e6.dat / e5.dat instead of e3.dat / e2.dat
    bool thirdToneSandhi = false;  // also read dat/shangshengbiandiao.txt
};

// The .dat files a load could not use, by file name ("e3.dat").
struct LoadReport {
    std::vector<std::string> missing;
    std::vector<std::string> damaged;
};

// Loads (or reloads) all tables from `startFolder`/dat. A missing file leaves
// its table as it was; a damaged .dat file is reported through `reporter`
// ("缺少文件!") and leaves its table as it was. Rebuilds the indexes.
LoadReport loadDictionary(CharDictionary& dict, const std::filesystem::path& startFolder,
                          const LoadOptions& options, Reporter& reporter);

// Parses phrase text (blocks of "." + character, then reading lines) into
// `map`, which is emptied first.
void parsePhraseText(std::string_view text, PhraseMap& map);

// Adds the "syllable TAB 注音符号" lines of `text` to `map`; later keys win.
void parseBopomofoText(std::string_view text, BopomofoMap& map);

}  // namespace orv
