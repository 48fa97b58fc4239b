// formatSyllable over the distinct readings of the character table, once per
// notation the polyphone tip and the reading editor ask for.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_data.h"
#include "reading/conversion_flags.h"
#include "reading/syllable.h"

namespace {

void BM_FormatSyllable(benchmark::State& state) {
    const auto flags = static_cast<std::uint32_t>(state.range(0));
    const auto& syllables = orv::bench::sampleSyllables();
    const auto& bopomofo = orv::bench::loadedDictionary().bopomofo;
    if (syllables.empty()) {
        state.SkipWithError("no readings in the character table");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::formatSyllable(syllables[i], flags, bopomofo, false));
        if (++i == syllables.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(syllables.size()) + " distinct readings");
}

namespace f = orv::flag;
BENCHMARK(BM_FormatSyllable)
    ->ArgName("flags")
    ->Arg(0)              // digits dropped
    ->Arg(f::toneMarks)   // zhōng
    ->Arg(f::toneDigits)  // zhong1
    ->Arg(f::toneMarks | f::capitalize | f::letterForms)
    ->Arg(f::bopomofo | f::toneMarks)  // 注音符号 with tone signs
    ->Arg(f::firstLetter | f::toneMarks);

}  // namespace
