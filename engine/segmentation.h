// Word segmentation: splits runs of Chinese characters into words from four
// word lists (2 to 5 characters) and puts one space between neighbouring words.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct SegmentationLists {
    // One buffer per word length N = 2..5: the file's bytes, cut into records
    // of 2·N + 2 bytes, each word zero-terminated in place and sorted.
    std::array<std::vector<char>, 4> records;
    std::array<std::size_t, 4> counts{};
    bool loaded = false;
};

// Loads the four lists "dat/分词N.txt" under `startFolder` when not loaded yet,
// then segments `text`, appending to `out`. False (out untouched) when a list
// file is missing; the next call tries again.
bool segmentText(SegmentationLists& lists, const std::filesystem::path& startFolder,
                 std::string_view text, std::string& out);

}  // namespace orv
