// orvalis-accuracy: how often the shipped tables read a polyphonic character
// right. Converts every sentence of the CPP data set as a user would (the
// dictionaries of START/dat, readings with tone digits) and prints the share
// of marked characters read as labelled and the most frequent errors.
//
//   orvalis-accuracy [--start-folder DIR] [--part all|even|odd] [--top N]
//                    [--big5] [--min PERCENT] CPP_DIR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/dictionary_loader.h"
#include "labelled_sentences.h"
#include "measure.h"

namespace {

constexpr const char* kUsage =
    "usage: orvalis-accuracy [--start-folder DIR] [--part all|even|odd] [--top N]\n"
    "                        [--big5] [--min PERCENT] CPP_DIR\n"
    "  --start-folder DIR  folder holding dat/ (default: the current folder)\n"
    "  --part P            sentences on even or odd line numbers only (default: all)\n"
    "  --top N             list the N most frequent errors (default: 20)\n"
    "  --big5              read e6.dat / e5.dat as a traditional-Chinese system does\n"
    "  --min PERCENT       exit with status 3 when the share is below PERCENT\n";

struct Args {
    std::filesystem::path startFolder = ".";
    orv::accuracy::Part part = orv::accuracy::Part::all;
    std::size_t top = 20;
    bool big5 = false;
    double minPercent = 0.0;
    std::filesystem::path cppFolder;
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
            auto part = parsePart(argv[++i]);
            if (!part) return std::nullopt;
            args.part = *part;
        } else if (a == "--top" && hasValue) {
            args.top = std::strtoul(argv[++i], nullptr, 10);
        } else if (a == "--min" && hasValue) {
            args.minPercent = std::strtod(argv[++i], nullptr);
        } else if (a == "--big5") {
            args.big5 = true;
        } else if (!a.empty() && a[0] != '-' && args.cppFolder.empty()) {
            args.cppFolder = a;
        } else {
            return std::nullopt;
        }
    }
    if (args.cppFolder.empty()) return std::nullopt;
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Args> args = parseArgs(argc, argv);
    if (!args) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto sentences = orv::accuracy::loadLabelledSentences(args->cppFolder, args->part);
    if (!sentences) {
        std::fprintf(stderr, "orvalis-accuracy: cannot read dev.sent and dev.lb in %s\n",
                     args->cppFolder.string().c_str());
        return 1;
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
    const auto result = orv::accuracy::measureAccuracy(dict, switches, *sentences);
    const double percent = 100.0 * result.share();
    std::printf("sentences: %zu\ncorrect:   %zu (%.2f %%)\n", result.total, result.correct,
                percent);
    const auto errors = orv::accuracy::mostFrequentErrors(result, args->top);
    if (!errors.empty()) std::printf("most frequent errors (character: given -> expected):\n");
    for (const auto& [key, count] : errors) {
        const auto& [ch, got, want] = key;
        std::printf("  %s: %s -> %s  %zu\n", ch.c_str(), got.c_str(), want.c_str(), count);
    }
    return percent < args->minPercent ? 3 : 0;
}
