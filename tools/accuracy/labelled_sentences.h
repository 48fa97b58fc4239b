// The CPP polyphone data set: sentences with one character marked as
// "▁X▁" (dev.sent) and, on the same line of dev.lb, its reading.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv::accuracy {

struct LabelledSentence {
    std::string before;  // UTF-8 text before the marked character
    std::string marked;  // the marked character (UTF-8)
    std::string after;   // UTF-8 text after it
    std::string label;   // its reading: lower-case pinyin, v for u-umlaut, tone digit
};

// Which sentences to take: all, or those on even / odd line numbers (counted
// from 0), so that one half can be learned from and the other measured.
enum class Part { all, even, odd };

// Reads dev.sent and dev.lb from `folder`. std::nullopt when either file is
// missing, their line counts differ, or a sentence has no marked character.
std::optional<std::vector<LabelledSentence>> loadLabelledSentences(
    const std::filesystem::path& folder, Part part);

}  // namespace orv::accuracy
