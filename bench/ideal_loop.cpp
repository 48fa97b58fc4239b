// The idealised converter: every double-byte character is looked up in one
// 65,536-entry array of readings and its reading appended; ASCII is copied.
// No phrases, no formatting, no layout: the ceiling for a converter that
// works character by character on GBK text.
//
//   ideal_loop [--dat START_FOLDER] [--repeat N] FILE.gbk > OUT
//
// Readings come from START_FOLDER/dat/e3.dat when given, otherwise from the
// synthetic table. Writes the converted text once to stdout and the loop's own
// speed (best of N passes, MB/s of GBK input) to stderr.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/scrambled_file.h"
#include "synthetic_dat.h"
#include "text/file_bytes.h"
#include "text/gbk.h"

namespace {

using ReadingArray = std::vector<std::string>;  // 65,536 entries, reading + space

ReadingArray syntheticReadings() {
    ReadingArray readings(65536);
    for (unsigned code = 0; code < 65536; ++code)
        if (orv::bench::isSyntheticHanzi(code))
            readings[code] = orv::bench::syntheticReading(code) + ' ';
    return readings;
}

// First occurrence wins, as in the real table.
bool loadReadings(const std::filesystem::path& startFolder, ReadingArray& readings) {
    std::string table;
    if (orv::readScrambledFile(table, startFolder / "dat" / "e3.dat") != orv::ScrambledRead::ok)
        return false;
    readings.assign(65536, std::string());
    std::size_t pos = 0;
    while (pos + 2 <= table.size()) {
        std::size_t end = table.find('\n', pos);
        if (end == std::string::npos) end = table.size();
        const std::string_view line(table.data() + pos, end - pos);
        if (line.size() > 2 && orv::gbk::isLeadByte(line[0])) {
            std::string& slot = readings[orv::gbk::code(line, 0)];
            if (slot.empty()) slot = std::string(orv::gbk::trim(line.substr(2))) + ' ';
        }
        pos = end + 1;
    }
    return true;
}

void convert(const ReadingArray& readings, std::string_view in, std::string& out) {
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c < 0x80 || i + 1 == n) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::string& r = readings[(c << 8) | static_cast<unsigned char>(in[i + 1])];
        if (r.empty())
            out.append(in.data() + i, 2);
        else
            out += r;
        i += 2;
    }
}

int usage() {
    std::fputs("usage: ideal_loop [--dat START_FOLDER] [--repeat N] FILE.gbk\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path startFolder;
    int repeat = 1;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--dat" && i + 1 < argc)
            startFolder = argv[++i];
        else if (arg == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (!file)
            file = argv[i];
        else
            return usage();
    }
    if (!file) return usage();

    ReadingArray readings;
    if (startFolder.empty()) {
        readings = syntheticReadings();
    } else if (!loadReadings(startFolder, readings)) {
        std::fprintf(stderr, "ideal_loop: cannot read %s/dat/e3.dat\n", startFolder.c_str());
        return 1;
    }
    const auto input = orv::readFileBytes(file);
    if (!input) {
        std::fprintf(stderr, "ideal_loop: cannot read %s\n", file);
        return 1;
    }

    std::string out;
    out.reserve(input->size() * 4);
    double best = 1e30;
    for (int pass = 0; pass < repeat; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        convert(readings, *input, out);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fprintf(stderr, "ideal_loop: %.1f MB/s of GBK input (loop only, best of %d)\n",
                 static_cast<double>(input->size()) / 1e6 / best, repeat);
    return 0;
}
