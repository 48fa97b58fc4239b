// Word segmentation: splits runs of Chinese characters into words from four
// word lists (2 to 5 characters) and puts one space between neighbouring words.
#pragma once

#include <string>
#include <string_view>

#include "segmentation/word_lists.h"

namespace orv {

// Segments `text` with the loaded `lists`, appending to `out`; a long text
// is worked on up to `threads` threads at once with the same result. False
// (out untouched) when the lists are not loaded. Every byte of `text` reaches
// `out` except a lead byte that starts no two-byte character (one before a
// byte below 0x40, before 0x7F or at the end of the text). With
// `afterLineEnd`, `text` is the rest of a longer text after one of its line
// ends, and is segmented as it would be there.
bool segmentText(const SegmentationLists& lists, std::string_view text, std::string& out,
                 unsigned threads = 1, bool afterLineEnd = false);

}  // namespace orv
