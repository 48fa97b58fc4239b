// Peak memory of loading and converting with a phrase table far larger than
// the shipped one (every phrase distinct, so no index entry is shared), in
// both notations that read phrases, on one and on two threads. The target:
// the peak stays below four times the input plus three times the tables,
// the `budget` counter (peak growth over that sum) below 1. Linux only: the
// peak is the process's high-water mark, reset before each run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_data.h"
#include "conversion/conversion_driver.h"
#include "dictionary/dictionary_loader.h"
#include "reading/conversion_flags.h"
#include "synthetic_dat.h"
#include "text/reporter.h"

namespace {

constexpr std::size_t kTableBytes = std::size_t{24} << 20;

// A value in kB from /proc/self/status ("VmHWM", "VmRSS"), 0 when unknown.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return 0;
}

// Hands freed memory back first, so that what the run allocates shows in
// the high-water mark rather than reusing pages already counted.
void resetPeak() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::uint32_t mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

void appendChar(std::string& out, unsigned code) {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

// `bytes` of phrase blocks for 600 common characters, blocks of one
// character spread over the whole text, each line a reading and phrases of
// two to four characters holding the character.
std::string largePhraseText(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 4096);
    for (std::uint32_t n = 0; text.size() < bytes; ++n) {
        const unsigned ch = 0xB0A1 + (n % 600) / 94 * 256 + (n % 600) % 94;
        text += ".";
        appendChar(text, ch);
        text += "\n";
        for (std::uint32_t line = 0; line < 2; ++line) {
            text += line == 0 ? "hang2" : "xing2";
            for (std::uint32_t k = 0; k < 40; ++k) {
                const std::uint32_t seed = mix(n * 97 + line * 41 + k);
                const std::uint32_t length = 2 + seed % 3, at = (seed >> 2) % length;
                text += ' ';
                for (std::uint32_t c = 0; c < length; ++c) {
                    const std::uint32_t other = mix(seed + c) % (40 * 94);
                    appendChar(text, c == at ? ch : 0xB0A1 + other / 94 * 256 + other % 94);
                }
            }
            text += "\n";
        }
    }
    return text;
}

// A start folder with the synthetic tables and a large user phrase file for
// one notation; removed at exit.
class LargeFolder {
  public:
    explicit LargeFolder(bool alt) {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "orvalis-large-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) path_ = made;
        if (path_.empty() || !orv::bench::writeSyntheticDat(path_)) {
            std::fprintf(stderr, "large_tables_bench: cannot write the dat folder\n");
            return;
        }
        std::ofstream(path_ / "dat" / (alt ? "duoyinzi_yueyu.txt" : "duoyinzi.txt"),
                      std::ios::binary)
            << largePhraseText(kTableBytes);
        for (const auto& entry : std::filesystem::directory_iterator(path_ / "dat")) {
            const std::string name = entry.path().filename().string();
            // The tables a conversion reads; the word lists are not read here.
            if (entry.path().extension() == ".dat" || name.rfind("duoyinzi", 0) == 0)
                tableBytes_ += entry.file_size();
        }
    }
    ~LargeFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    LargeFolder(const LargeFolder&) = delete;
    LargeFolder& operator=(const LargeFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::size_t tableBytes() const { return tableBytes_; }

  private:
    std::filesystem::path path_;
    std::size_t tableBytes_ = 0;
};

class Discard final : public orv::PieceSink {
  public:
    bool deliver(std::string& piece) override {
        benchmark::DoNotOptimize(piece.data());
        return true;
    }
};

void BM_LargePhraseTable(benchmark::State& state) {
    const bool alt = state.range(0) != 0;
    static const LargeFolder standardFolder(false), altFolder(true);
    const LargeFolder& folder = alt ? altFolder : standardFolder;
    const std::string& text = orv::bench::gbkText();
    long peak = 0, loadPeak = 0;
    for (auto _ : state) {
        resetPeak();
        const long base = statusKiB("VmRSS");
        orv::CharDictionary dict;
        orv::SilentReporter silent;
        orv::loadDictionary(dict, folder.path(), orv::LoadOptions{}, silent);
        loadPeak = statusKiB("VmHWM") - base;
        orv::EngineSwitches switches;
        switches.notation = alt ? orv::Notation::altNotation : orv::Notation::pinyin;
        orv::ConversionSession session;
        std::string input = text;
        orv::DriverOptions options;
        options.threads = static_cast<unsigned>(state.range(1));
        Discard sink;
        orv::runConversionStream(dict, switches, session, input,
                                 orv::flag::toneMarks | orv::flag::spaces, options, sink);
        peak = statusKiB("VmHWM") - base;
    }
    const double budget =
        4.0 * static_cast<double>(text.size()) + 3.0 * static_cast<double>(folder.tableBytes());
    state.counters["peak MiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["load MiB"] = static_cast<double>(loadPeak) / 1024.0;
    state.counters["tables MiB"] = static_cast<double>(folder.tableBytes()) / 1048576.0;
    state.counters["budget"] = static_cast<double>(peak) * 1024.0 / budget;
    state.SetLabel(alt ? "澜星注式" : "pinyin");
}

BENCHMARK(BM_LargePhraseTable)
    ->ArgNames({"alt", "threads"})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Iterations(2)
    ->Unit(benchmark::kSecond);

}  // namespace
