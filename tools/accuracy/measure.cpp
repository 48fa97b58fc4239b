#include "measure.h"

#include <algorithm>

#include "codec/text_codec.h"
#include "conversion/conversion_driver.h"
#include "reading/conversion_flags.h"
#include "text/gbk.h"

namespace orv::accuracy {

std::uint32_t measurementFlags() {
    return flag::hanziLeft | flag::toneDigits;
}

std::optional<std::string> readingAt(const CharDictionary& dict, const EngineSwitches& switches,
                                     std::string_view input, std::string_view output,
                                     std::size_t pos) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < input.size()) {
        const std::size_t len = gbk::charLength(input, i);
        const std::string_view ch = input.substr(i, len);
        if (output.substr(j, len) != ch) return std::nullopt;
        j += len;
        std::optional<std::string_view> reading;
        if (len == 2 && tableLine(dict.charIndex, dict.charReadings, ch) &&
            output.substr(j, switches.markLeft.size()) == switches.markLeft) {
            const std::size_t start = j + switches.markLeft.size();
            const std::size_t end = output.find(switches.markRight, start);
            if (end == std::string_view::npos) return std::nullopt;
            reading = output.substr(start, end - start);
            j = end + switches.markRight.size();
        }
        if (i == pos) return reading ? std::optional<std::string>(*reading) : std::nullopt;
        i += len;
    }
    return std::nullopt;
}

AccuracyResult measureAccuracy(const CharDictionary& dict, const EngineSwitches& switches,
                               const std::vector<LabelledSentence>& sentences) {
    AccuracyResult result;
    ConversionSession session;
    for (const LabelledSentence& s : sentences) {
        const std::size_t pos = utf8ToGbk(s.before).bytes.size();
        std::string input = utf8ToGbk(s.before + s.marked + s.after).bytes;
        const std::string output =
            runConversion(dict, switches, session, input, measurementFlags());
        const std::optional<std::string> got = readingAt(dict, switches, input, output, pos);
        ++result.total;
        if (got && *got == s.label)
            ++result.correct;
        else
            ++result.errors[{s.marked, got.value_or("-"), s.label}];
    }
    return result;
}

std::vector<std::pair<ErrorKey, std::size_t>> mostFrequentErrors(const AccuracyResult& result,
                                                                 std::size_t n) {
    std::vector<std::pair<ErrorKey, std::size_t>> all(result.errors.begin(), result.errors.end());
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (all.size() > n) all.resize(n);
    return all;
}

}  // namespace orv::accuracy
