// Polyphone accuracy of the shipped tables: every labelled sentence is
// converted the way a user converts it, and the reading given to the marked
// character is compared with its label.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "conversion/converter.h"
#include "dictionary/char_dictionary.h"
#include "labelled_sentences.h"

namespace orv::accuracy {

// (character, reading given, reading expected), UTF-8.
using ErrorKey = std::tuple<std::string, std::string, std::string>;

struct AccuracyResult {
    std::size_t total = 0;
    std::size_t correct = 0;
    std::map<ErrorKey, std::size_t> errors;

    // Share of sentences whose marked character was read right (0 when empty).
    double share() const { return total ? static_cast<double>(correct) / total : 0.0; }
};

// The option word of a measurement: 中(zhong1), readings with tone digits.
std::uint32_t measurementFlags();

// The reading that the side-by-side output `output` gives the character at
// byte `pos` of the GBK `input`; std::nullopt when the character got none or
// the output does not follow the input.
std::optional<std::string> readingAt(const CharDictionary& dict, const EngineSwitches& switches,
                                     std::string_view input, std::string_view output,
                                     std::size_t pos);

// Converts every sentence through the conversion driver and counts how often
// the marked character gets its label. A character read wrongly is recorded
// in `errors`; one that got no reading counts with the reading "-".
AccuracyResult measureAccuracy(const CharDictionary& dict, const EngineSwitches& switches,
                               const std::vector<LabelledSentence>& sentences);

// The `n` most frequent errors, most frequent first.
std::vector<std::pair<ErrorKey, std::size_t>> mostFrequentErrors(const AccuracyResult& result,
                                                                 std::size_t n);

}  // namespace orv::accuracy
