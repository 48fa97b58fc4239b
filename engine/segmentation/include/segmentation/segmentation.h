// Word segmentation: splits runs of Chinese characters into words from four
// word lists (2 to 5 characters) and puts one space between neighbouring words.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "segmentation/word_lists.h"

namespace orv {

// Loads the four lists "dat/分词N.txt" under `startFolder` when not loaded yet,
// then segments `text`, appending to `out`. False (out untouched) when a list
// file is missing; the next call tries again. Every byte of `text` reaches
// `out` except a lead byte that starts no two-byte character (one before a
// byte below 0x40, before 0x7F or at the end of the text).
bool segmentText(SegmentationLists& lists, const std::filesystem::path& startFolder,
                 std::string_view text, std::string& out);

// The same, a long text on up to `threads` threads at once.
bool segmentText(SegmentationLists& lists, const std::filesystem::path& startFolder,
                 std::string_view text, std::string& out, unsigned threads);

}  // namespace orv
