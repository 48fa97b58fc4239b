// Backward maximum matching of one run of two-byte characters against the
// segmentation word lists.
#pragma once

#include <string>
#include <string_view>

#include "segmentation/word_lists.h"

namespace orv {

// Splits `run` (two-byte characters only) into words, longest listed word
// first from the end of the run, and returns them in text order joined by
// one space. A four-character window ABCD is split as AB CD when both halves
// are listed, and as ABC D when AB is not listed but ABC is, before the
// window itself is looked up. A character that starts no listed word stands
// alone.
std::string matchWords(const SegmentationLists& lists, std::string_view run);

}  // namespace orv
