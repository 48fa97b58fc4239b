// segmentText on 1 MB of mixed GBK text with the lists already loaded.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_data.h"
#include "segmentation/segmentation.h"
#include "segmentation/word_lists.h"

namespace {

void BM_SegmentText(benchmark::State& state) {
    const auto& text = orv::bench::gbkText();
    orv::SegmentationLists lists;
    std::string out;
    if (!orv::loadSegmentationLists(lists, orv::bench::startFolder())) {
        state.SkipWithError("word lists missing");
        return;
    }
    for (auto _ : state) {
        out.clear();
        orv::segmentText(lists, text, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SegmentText)->Unit(benchmark::kMillisecond);

}  // namespace
