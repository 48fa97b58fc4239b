// convertVavaza on 1 MB of mixed GBK text, readings only and every layout,
// all with tone marks and spaces. Throughput is bytes of GBK input.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_data.h"
#include "conversion/converter.h"
#include "reading/conversion_flags.h"

namespace {

namespace f = orv::flag;

const char* layoutName(std::uint32_t flags) {
    if (flags & f::segmentation) return "readings only, segmented";
    if (flags & f::bopomofo) return "readings only, 注音符号";
    if (flags & f::readingAbove) return "reading line above hanzi line";
    if (flags & f::hanziAbove) return "hanzi line above reading line";
    if (flags & f::hanziLeft) return "hanzi(reading)";
    if (flags & f::readingLeft) return "reading(hanzi)";
    return "readings only";
}

void BM_ConvertVavaza(benchmark::State& state) {
    const auto flags = static_cast<std::uint32_t>(state.range(0));
    const auto& text = orv::bench::gbkText();
    const orv::EngineSwitches switches;
    const orv::ConversionContext ctx{orv::bench::loadedDictionary(), switches};
    std::string out;
    for (auto _ : state) {
        orv::convertVavaza(ctx, text, flags, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetLabel(layoutName(flags));
    state.counters["out/in"] = static_cast<double>(out.size()) / static_cast<double>(text.size());
}

constexpr std::uint32_t kBase = f::toneMarks | f::spaces;  // 0xA0
BENCHMARK(BM_ConvertVavaza)
    ->ArgName("flags")
    ->Arg(kBase)                    // readings only
    ->Arg(kBase | f::readingAbove)  // 0x2A0
    ->Arg(kBase | f::hanziAbove)    // 0x4A0
    ->Arg(kBase | f::hanziLeft)     // 0x8A0
    ->Arg(kBase | f::readingLeft)   // 0x10A0
    ->Arg(kBase | f::bopomofo)
    ->Arg(kBase | f::segmentation)
    ->Unit(benchmark::kMillisecond);

// Every notation on the same text with the same option word: the 澜星注式
// notation and the Wubi codes are to take at most twice the time of pinyin.
void BM_ConvertNotation(benchmark::State& state) {
    const auto notation = static_cast<orv::Notation>(state.range(0));
    const auto& text = orv::bench::gbkText();
    orv::EngineSwitches switches;
    switches.notation = notation;
    const orv::ConversionContext ctx{orv::bench::loadedDictionary(), switches};
    std::string out;
    for (auto _ : state) {
        if (notation == orv::Notation::altNotation)
            orv::convertAltNotation(ctx, text, kBase, out);
        else
            orv::convertVavaza(ctx, text, kBase, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    const char* names[] = {"pinyin", "澜星注式", "Wubi-86", "Wubi-98"};
    state.SetLabel(names[state.range(0)]);
}

BENCHMARK(BM_ConvertNotation)
    ->ArgName("notation")
    ->Arg(static_cast<int>(orv::Notation::pinyin))
    ->Arg(static_cast<int>(orv::Notation::altNotation))
    ->Arg(static_cast<int>(orv::Notation::wubi86))
    ->Arg(static_cast<int>(orv::Notation::wubi98))
    ->Unit(benchmark::kMillisecond);

}  // namespace
