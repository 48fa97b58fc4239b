// The word-processor exports of a converted text: the input (the first
// 256 KB, 512 KB or the whole 1 MB of the bench text) converted with the
// reading line above the hanzi line, tone marks and spaces, then exported
// into a .docx file, both ways. The
// target: the 1 MB input's document in under 2 s either way.
//
// Memory: "peak_MB" is the process's peak resident size after the run; the
// sizes run in ascending order, so the peaks of the three sizes show what
// the export adds to the result it is given (the document is written as it
// is built; bench/export-memory.sh measures whole processes on long inputs).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench_data.h"
#include "conversion/converter.h"
#include "export/word_export.h"
#include "reading/conversion_flags.h"

namespace {

namespace f = orv::flag;

std::string convertedPrefix(std::size_t bytes) {
    std::string text = orv::bench::gbkText();
    if (text.size() > bytes) {
        std::size_t cut = text.rfind('\n', bytes);
        text.resize(cut == std::string::npos ? bytes : cut + 1);
    }
    const orv::EngineSwitches switches;
    const orv::ConversionContext ctx{orv::bench::loadedDictionary(), switches};
    std::string out;
    orv::convertVavaza(ctx, text, f::toneMarks | f::spaces | f::readingAbove, out);
    return out;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_WordExport(benchmark::State& state) {
    const bool fields = state.range(0) != 0;
    const auto inputBytes = static_cast<std::size_t>(state.range(1)) * 1024;
    const orv::GbkText result{convertedPrefix(inputBytes), {}};
    orv::ExportOptions options;
    options.addSpace = 1;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "orvalis-docx-bench.docx";
    const orv::WordDocumentKind kind =
        fields ? orv::WordDocumentKind::wordFields : orv::WordDocumentKind::ruby;
    for (auto _ : state) {
        if (!orv::writeWordDocument(kind, result, orv::StackedLayout::readingAbove, options, file))
            state.SkipWithError("export failed");
    }
    std::error_code ec;
    state.counters["result_MB"] = static_cast<double>(result.bytes.size()) / 1e6;
    state.counters["docx_MB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
    state.SetLabel(fields ? "fields" : "pasted page");
    std::filesystem::remove(file, ec);
}

BENCHMARK(BM_WordExport)
    ->ArgNames({"fields", "input_KB"})
    ->ArgsProduct({{0, 1}, {256, 512, 1024}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
