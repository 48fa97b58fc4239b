// Labelled polyphone corpora (CPP, g2pL): sentences with one character
// marked as "▁X▁" (NAME.sent) and, on the same line of NAME.lb, its reading.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

// One split of a corpus: the files `prefix`.sent and `prefix`.lb, or part of
// their lines.
struct Split {
    std::filesystem::path prefix;
    Part part = Part::all;
};

// "PATH", "PATH:even" or "PATH:odd". PATH is a folder holding dev.sent and
// dev.lb, or the files' path without the extension (g2pl/train for
// g2pl/train.sent and g2pl/train.lb).
Split parseSplit(std::string_view arg);

// Reads the split. std::nullopt when either file is missing, their line
// counts differ, or a sentence has no marked character.
std::optional<std::vector<LabelledSentence>> loadLabelledSentences(const Split& split);

}  // namespace orv::accuracy
