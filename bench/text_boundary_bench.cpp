// The text boundary on the benchmark text: its UTF-8 form into GBK with CR LF
// line ends (as input is read) and back to UTF-8 with LF (as results are
// written). Throughput is bytes of the side read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_data.h"
#include "codec/text_codec.h"

namespace {

const std::string& utf8Text() {
    static const std::string text = orv::gbkToUtf8(orv::bench::gbkText());
    return text;
}

void BM_Utf8ToGbk(benchmark::State& state) {
    const std::string& text = utf8Text();
    for (auto _ : state) {
        orv::GbkText out;
        orv::appendUtf8AsGbk(text, out, {}, true);
        benchmark::DoNotOptimize(out.bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToGbk)->Unit(benchmark::kMillisecond);

void BM_GbkToUtf8(benchmark::State& state) {
    const std::string& text = orv::bench::gbkText();
    std::string out;
    for (auto _ : state) {
        out.clear();
        orv::appendGbkAsUtf8(text, {}, true, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_GbkToUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
