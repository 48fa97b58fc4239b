// Places each character and its formatted reading in the result: reading only,
// a reading line over a hanzi line (or the reverse) with every reading padded
// to its character's columns, or side by side in brackets. With segmentation
// the placement is done per word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

struct LayoutState {
    std::string secondLine;    // the hanzi line of the two-line layouts
    std::string wordReadings;  // pending word (segmentation mode)
    std::string wordChars;
    std::string_view markLeft = "(";
    std::string_view markRight = ")";
};

// True for the full-width punctuation marks "、。！；，：？＂“”＃＄％＆＇（）＊＋－．／…～".
bool isFullWidthPunctuation(std::string_view ch);

// Appends the character `ch` and its reading according to the layout bits of
// `flags`. Two-line layouts: zhong over 中 pads the hanzi line with 3 spaces.
void layoutCharacter(LayoutState& state, std::uint32_t flags, std::string_view ch,
                     std::string_view reading, std::string& output);

// Writes the pending word (its characters and run-together readings) and
// empties it.
void flushWord(LayoutState& state, std::uint32_t flags, std::string& output);

// Joins the pending hanzi line into the output of a two-line layout: at an LF
// (`atEnd` false) or at the end of the text. Does nothing for other layouts.
void mergeLines(LayoutState& state, std::uint32_t flags, std::string& output, bool atEnd);

}  // namespace orv
