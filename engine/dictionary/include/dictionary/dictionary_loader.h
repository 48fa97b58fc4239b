// Loads every table of CharDictionary from the dat folder: scrambled .dat
// files, then the user's plain .txt files put in front of them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "dictionary/char_dictionary.h"
#include "dictionary/scrambled_file.h"
#include "text/reporter.h"

namespace orv {

struct LoadOptions {
    bool big5System = false;       // read e6.dat / e5.dat instead of e3.dat / e2.dat
    bool thirdToneSandhi = false;  // also read dat/shangshengbiandiao.txt
};

// The tables read from the scrambled .dat files.
enum class DatTable { charReadings, phrases, altCharReadings, altPhrases, kana, wubi, bopomofo };

// The one place that names the file of each table ("e3.dat"); a Big5 system
// reads its own readings and phrases.
const char* datFileName(DatTable table, bool big5System);

// A .dat file the load could not use.
struct TableProblem {
    DatTable table;
    std::string file;       // its name in the dat folder ("e3.dat")
    ScrambledRead what;     // missing, unreadable or damaged (truncated, badTrailer)
    std::error_code error;  // the system's reason when unreadable
};

struct LoadReport {
    std::vector<TableProblem> problems;

    // The problem of `table`, or nullptr when it loaded.
    const TableProblem* find(DatTable table) const;
};

// Loads (or reloads) all tables from `startFolder`/dat. A file that is
// missing or cannot be read leaves its table as it was, silently; a damaged
// .dat file leaves its table as it was and is shown through `reporter`
// (caption "缺少文件!", the text naming the file). Every one is in the report.
// Rebuilds the indexes.
LoadReport loadDictionary(CharDictionary& dict, const std::filesystem::path& startFolder,
                          const LoadOptions& options, Reporter& reporter);

// "dat/e3.dat is missing", "... cannot be read: <reason>", "... is damaged:
// ...": what is wrong with a table's file, naming it by its path under `dat`.
std::string describeTableProblem(const TableProblem& problem, const std::filesystem::path& dat);

// Parses phrase text (blocks of "." + character, then reading lines) into
// `map`, which is emptied first.
void parsePhraseText(std::string_view text, PhraseMap& map);

// Adds the "syllable TAB 注音符号" lines of `text` to `map`; later keys win.
void parseBopomofoText(std::string_view text, BopomofoMap& map);

}  // namespace orv
