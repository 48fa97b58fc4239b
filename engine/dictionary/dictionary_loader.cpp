#include "dictionary/dictionary_loader.h"

#include <unordered_map>

#include "dictionary/scrambled_file.h"
#include "text/file_bytes.h"

#include "text/gbk.h"

namespace orv {

namespace {

constexpr std::string_view kIdeographicSpace = "\xA1\xA1";  // "　"
constexpr std::string_view kMissingFile = "缺少文件!";

void readDat(std::string& target, const std::filesystem::path& dat, DatTable table,
             const LoadOptions& options, Reporter& reporter, LoadReport& report) {
    const char* name = datFileName(table, options.big5System);
    std::error_code error;
    const ScrambledRead read = readScrambledFile(target, dat / name, &error);
    if (read == ScrambledRead::ok) return;
    report.problems.push_back(TableProblem{table, name, read, error});
    // The box names the file: "缺少文件!" alone leaves the user guessing which.
    if (isDamaged(read))
        reporter.showMessage(std::string(kMissingFile) + "\n" + (dat / name).string(),
                             kMissingFile);
}

// A user's plain file with `shipped` after it: the file empty when absent,
// its full-width spaces acting as spaces. The file is read into a text with
// room for `shipped`, so that joining them copies neither.
std::string readUserFileBefore(const std::filesystem::path& dat, const char* name,
                               const std::string& shipped) {
    std::string text;
    readPlainFile(dat / name, text, shipped.size());
    gbk::replaceAll(text, kIdeographicSpace, " ");
    text += shipped;
    return text;
}

}  // namespace

namespace {

// Calls visit(key, record) for every non-empty record of a phrase text, in
// order.
template <typename Visit>
void eachPhraseRecord(std::string_view text, Visit visit) {
    std::size_t dot = gbk::find(text, ".");
    while (dot != gbk::npos) {
        // A "." without a whole key after it ends the text: no record can follow.
        if (dot + 3 > text.size()) break;
        const std::string_view key = text.substr(dot + 1, 2);
        const std::size_t recordStart = dot + 3;
        const std::size_t next = gbk::find(text, ".", recordStart);
        // The record ends before the byte in front of the next "." (its line end).
        const std::size_t recordEnd =
            next == gbk::npos ? text.size() : (next > recordStart ? next - 1 : recordStart);
        const std::string_view record =
            gbk::trim(text.substr(recordStart, recordEnd - recordStart));
        if (!record.empty()) visit(key, record);
        // Resume right after this block's key, so an empty block never hides the
        // "." of the block after it (in a file whose lines end in LF alone).
        dot = next;
    }
}

}  // namespace

const char* datFileName(DatTable table, bool big5System) {
    switch (table) {
        case DatTable::charReadings:
            return big5System ? "e6.dat" : "e3.dat";
        case DatTable::phrases:
            return big5System ? "e5.dat" : "e2.dat";
        case DatTable::altCharReadings:
            return "e8.dat";
        case DatTable::altPhrases:
            return "e7.dat";
        case DatTable::kana:
            return "e1.dat";
        case DatTable::wubi:
            return "e9.dat";
        case DatTable::bopomofo:
            return "e4.dat";
    }
    return "";
}

const TableProblem* LoadReport::find(DatTable table) const {
    for (const TableProblem& problem : problems)
        if (problem.table == table) return &problem;
    return nullptr;
}

std::string describeTableProblem(const TableProblem& problem, const std::filesystem::path& dat) {
    std::string text = (dat / problem.file).string();
    switch (problem.what) {
        case ScrambledRead::ok:
            break;
        case ScrambledRead::missing:
            return text + " is missing";
        case ScrambledRead::unreadable:
            return text + " cannot be read: " + problem.error.message();
        case ScrambledRead::truncated:
            return text + " is damaged: it is shorter than a table's end mark (cut short)";
        case ScrambledRead::badTrailer:
            return text + " is damaged: it does not end as a table ends (cut short, or no table)";
    }
    return text;
}

void parsePhraseText(std::string_view text, PhraseMap& map) {
    map.clear();
    // Twice through the text: first the size of each value, so that every
    // value is made at its size (grown by doubling, the values of a long
    // text would hold up to twice the text), then the values themselves.
    std::unordered_map<std::string, std::size_t> sizes;
    eachPhraseRecord(text, [&](std::string_view key, std::string_view record) {
        sizes[std::string(key)] += 1 + record.size();
    });
    for (const auto& [key, size] : sizes)
        map[key].reserve(size);
    eachPhraseRecord(text, [&](std::string_view key, std::string_view record) {
        std::string& value = map[std::string(key)];
        value += '\n';
        value += record;
    });
}

void parseBopomofoText(std::string_view text, BopomofoMap& map) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) lf = text.size();
        const std::string_view piece = gbk::trim(text.substr(start, lf - start));
        const std::size_t tab = piece.find('\t');
        if (tab != std::string_view::npos)
            map[std::string(piece.substr(0, tab))] = std::string(piece.substr(tab + 1));
        start = lf + 1;
    }
}

LoadReport loadDictionary(CharDictionary& dict, const std::filesystem::path& startFolder,
                          const LoadOptions& options, Reporter& reporter) {
    LoadReport report;
    const std::filesystem::path dat = startFolder / "dat";
    ShippedTexts& shipped = dict.shipped;
    readDat(shipped.charReadings, dat, DatTable::charReadings, options, reporter, report);
    readDat(shipped.phrases, dat, DatTable::phrases, options, reporter, report);
    readDat(shipped.altCharReadings, dat, DatTable::altCharReadings, options, reporter, report);
    readDat(shipped.altPhrases, dat, DatTable::altPhrases, options, reporter, report);
    readDat(dict.kanaReadings, dat, DatTable::kana, options, reporter, report);
    readDat(dict.wubiCodes, dat, DatTable::wubi, options, reporter, report);

    // The user's own files come first, so their lines are found first. The
    // shipped part is kept apart so that a reload never joins a file twice.
    dict.altPolyphonePhrases = readUserFileBefore(dat, "duoyinzi_yueyu.txt", shipped.altPhrases);
    const std::string phraseText = readUserFileBefore(dat, "duoyinzi.txt", shipped.phrases);
    dict.altCharReadings = readUserFileBefore(dat, "shengpizi_yueyu.txt", shipped.altCharReadings);
    dict.charReadings = readUserFileBefore(dat, "shengpizi.txt", shipped.charReadings);

    parsePhraseText(phraseText, dict.polyphonePhrases);

    std::string bopomofoText;
    readDat(bopomofoText, dat, DatTable::bopomofo, options, reporter, report);
    parseBopomofoText(bopomofoText, dict.bopomofo);

    if (options.thirdToneSandhi)
        readPlainFile(dat / "shangshengbiandiao.txt", dict.thirdToneSandhi);
    reindex(dict);
    return report;
}

}  // namespace orv
