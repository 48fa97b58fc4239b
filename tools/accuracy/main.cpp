// orvalis-accuracy: how often the shipped tables read a polyphonic character
// right. Converts every sentence of labelled polyphone corpora as a user
// would (the dictionaries of START/dat, readings with tone digits) and prints
// the share of marked characters read as labelled and the most frequent
// errors, for each split named.
//
//   orvalis-accuracy [--start-folder DIR] [--part all|even|odd] [--top N]
//                    [--big5] [--min PERCENT] [--tsv] SPLIT...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/dictionary_loader.h"
#include "labelled_sentences.h"
#include "measure.h"

namespace {

constexpr const char* kUsage =
    "usage: orvalis-accuracy [--start-folder DIR] [--part all|even|odd] [--top N]\n"
    "                        [--big5] [--min PERCENT] [--tsv] SPLIT...\n"
    "  SPLIT               a folder holding dev.sent and dev.lb, or a path without\n"
    "                      its extension (g2pl/train for train.sent and train.lb);\n"
    "                      :even or :odd after it takes only those line numbers\n"
    "  --start-folder DIR  folder holding dat/ (default: the current folder)\n"
    "  --part P            sentences on even or odd line numbers only, for every\n"
    "                      split without a part of its own (default: all)\n"
    "  --top N             list the N most frequent errors (default: 20)\n"
    "  --big5              read e6.dat / e5.dat as a traditional-Chinese system does\n"
    "  --min PERCENT       exit with status 3 when a split's share is below PERCENT\n"
    "  --tsv               one line per split: SPLIT, sentences, correct (tab-separated)\n";

struct Args {
    std::filesystem::path startFolder = ".";
    std::optional<orv::accuracy::Part> part;
    std::size_t top = 20;
    bool big5 = false;
    bool tsv = false;
    double minPercent = 0.0;
    std::vector<std::string> splits;
};

std::optional<orv::accuracy::Part> parsePart(std::string_view s) {
    if (s == "all") return orv::accuracy::Part::all;
    if (s == "even") return orv::accuracy::Part::even;
    if (s == "odd") return orv::accuracy::Part::odd;
    return std::nullopt;
}

std::optional<Args> parseArgs(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--start-folder" && hasValue) {
            args.startFolder = argv[++i];
        } else if (a == "--part" && hasValue) {
            args.part = parsePart(argv[++i]);
            if (!args.part) return std::nullopt;
        } else if (a == "--top" && hasValue) {
            args.top = std::strtoul(argv[++i], nullptr, 10);
        } else if (a == "--min" && hasValue) {
            args.minPercent = std::strtod(argv[++i], nullptr);
        } else if (a == "--big5") {
            args.big5 = true;
        } else if (a == "--tsv") {
            args.tsv = true;
        } else if (!a.empty() && a[0] != '-') {
            args.splits.emplace_back(a);
        } else {
            return std::nullopt;
        }
    }
    if (args.splits.empty()) return std::nullopt;
    return args;
}

void printReport(const std::string& name, const orv::accuracy::AccuracyResult& result,
                 std::size_t top, bool withName) {
    if (withName) std::printf("== %s\n", name.c_str());
    std::printf("sentences: %zu\ncorrect:   %zu (%.2f %%)\n", result.total, result.correct,
                100.0 * result.share());
    const auto errors = orv::accuracy::mostFrequentErrors(result, top);
    if (!errors.empty()) std::printf("most frequent errors (character: given -> expected):\n");
    for (const auto& [key, count] : errors) {
        const auto& [ch, got, want] = key;
        std::printf("  %s: %s -> %s  %zu\n", ch.c_str(), got.c_str(), want.c_str(), count);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Args> args = parseArgs(argc, argv);
    if (!args) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    orv::CharDictionary dict;
    orv::SilentReporter reporter;
    orv::loadDictionary(dict, args->startFolder, orv::LoadOptions{args->big5, false}, reporter);
    if (dict.charReadings.empty()) {
        std::fprintf(stderr, "orvalis-accuracy: no reading table in %s/dat\n",
                     args->startFolder.string().c_str());
        return 1;
    }

    const orv::EngineSwitches switches;
    bool belowMin = false;
    for (const std::string& name : args->splits) {
        orv::accuracy::Split split = orv::accuracy::parseSplit(name);
        if (args->part && split.part == orv::accuracy::Part::all) split.part = *args->part;
        const auto sentences = orv::accuracy::loadLabelledSentences(split);
        if (!sentences) {
            std::fprintf(stderr, "orvalis-accuracy: cannot read %s.sent and %s.lb\n",
                         split.prefix.string().c_str(), split.prefix.string().c_str());
            return 1;
        }
        const auto result = orv::accuracy::measureAccuracy(dict, switches, *sentences);
        if (args->tsv)
            std::printf("%s\t%zu\t%zu\n", name.c_str(), result.total, result.correct);
        else
            printReport(name, result, args->top, args->splits.size() > 1);
        belowMin = belowMin || 100.0 * result.share() < args->minPercent;
    }
    return belowMin ? 3 : 0;
}
