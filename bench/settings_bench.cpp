// Start-up's reading of the settings file with many replacement rules: the
// file is read once for all keys, so thousands of rules (and any "Count")
// cost no more than reading the file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/app_settings.h"
#include "settings/replacement_rules.h"
#include "settings/settings_file.h"
#include "text/file_bytes.h"

namespace {

// A settings file with `rules` rules (and a "Count" far beyond them) in a
// folder of its own under the temporary folder.
std::filesystem::path settingsWithRules(int rules) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("orvalis-bench-" + std::to_string(rules) + ".ini");
    std::string text = "[Dialog]\nType=161\nMARKLEFT=[\n[ReplaceVavaza]\nNeedReplace=1\n";
    text += "Count=2147483647\n";
    for (int i = 1; i <= rules; ++i)
        text += "S" + std::to_string(i) + "=zh" + std::to_string(i) + "\nD" + std::to_string(i) +
                "=Z\n";
    orv::writeFileBytes(path, text);
    return path;
}

void BM_ReadSettingsAndRules(benchmark::State& state) {
    const std::filesystem::path path = settingsWithRules(static_cast<int>(state.range(0)));
    const orv::SettingsFile file(path);
    for (auto _ : state) {
        orv::AppSettings settings;
        orv::readSettings(file, settings);
        const orv::ReplacementSettings rules = orv::loadReplacementRules(file);
        benchmark::DoNotOptimize(rules.rules.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadSettingsAndRules)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
