// Dictionary load: every table read, unscrambled, parsed and indexed. The
// dialog shows its first result right after this, so it must stay short.
#include <benchmark/benchmark.h>

#include "bench_data.h"
#include "dictionary/dictionary_loader.h"
#include "text/reporter.h"

namespace {

void BM_LoadDictionary(benchmark::State& state) {
    const auto& folder = orv::bench::startFolder();
    orv::SilentReporter silent;
    for (auto _ : state) {
        orv::CharDictionary dict;
        orv::loadDictionary(dict, folder, orv::LoadOptions{}, silent);
        benchmark::DoNotOptimize(dict.charReadings.data());
    }
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond);

}  // namespace
