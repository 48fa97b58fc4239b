// Puts a reading the user picked for one polyphonic character into the result
// text in place of the reading the conversion gave it, in whichever layout the
// result was made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// 请选择"加上空格"!\n\t墨河生
inline constexpr std::string_view kAskForSpacesMessage =
    "\xC7\xEB\xD1\xA1\xD4\xF1\"\xBC\xD3\xC9\xCF\xBF\xD5\xB8\xF1\"!\n\t\xC4\xAB\xBA\xD3\xC9\xFA";
// 请不要选择"支持分词"选项!\n\t墨河生
inline constexpr std::string_view kNoSegmentationMessage =
    "\xC7\xEB\xB2\xBB\xD2\xAA\xD1\xA1\xD4\xF1\"\xD6\xA7\xB3\xD6\xB7\xD6\xB4\xCA\"\xD1\xA1\xCF\xEE"
    "!\n\t\xC4\xAB\xBA\xD3\xC9\xFA";

struct ReadingReplacement {
    enum class Outcome {
        nothingToDo,     // the new reading is empty
        askForSpaces,    // show kAskForSpacesMessage; the text is untouched
        noSegmentation,  // show kNoSegmentationMessage; the text is untouched
        replaced,        // handled: put the caret at `caret`, mark the result hand-edited
    };
    Outcome outcome = Outcome::nothingToDo;
    // Where the caret goes: at the character, which moves when a longer or
    // shorter reading is put in front of it (reading line above, reading on
    // the left); never past the end of the text.
    std::size_t caret = 0;
};

// The message to show for `outcome`, empty when there is none.
std::string_view replacementMessage(ReadingReplacement::Outcome outcome);

// Replaces, in `resultText` (GBK, lines ending in CR LF or LF), the reading of
// the two-byte character `character` at byte `tipCharIndex` by `newReading`
// (trimmed first), for the layout in `lastFlags`. `markRight` is the closing
// bracket of the side-by-side layouts.
//
// Results without spaces between syllables, or made word by word, cannot be
// edited in place: the outcome asks for a message instead.
//
// Stacked layouts (0x200 reading line above, 0x400 below): the old reading is
// the one that starts in the reading line at the character's column and runs
// to the next white space or ASCII punctuation (the converter writes ", . ! &"
// right after a reading, and they are not part of it). The character line is
// widened or narrowed after the character by the difference in width, so
// every character stays over or under its reading (0x200, 好 at byte 5):
//     "a  \r\n好 \r\n", new reading "zhong" -> "zhong  \r\n好     \r\n".
// Line ends are never removed: when the character line has not enough spaces
// after the character to narrow it, the reading line keeps the rest of the old
// width as spaces after the new reading. An empty old reading (a syllable the
// notation could not show) is replaced too: the new one goes into the padding.
//
// Side by side: 0x800 "中(zhong)", the reading starts after the character and
// an opening bracket of markRight's length and ends before markRight (")" when
// it is empty), white space or the end of the text; 0x1000 "zhong(中)", the
// reading ends before the opening bracket (markRight's length before the
// character) and starts after the white space before it or at the start of
// the text. Brackets of more than one byte are taken to come in pairs of equal
// length ("【" and "】").
//
// Readings only: nothing is replaced. Whenever the text does not hold what the
// layout promises at that place (an index past the end or, in the stacked
// layouts, inside a two-byte character as its line is walked, a character line
// without its reading line, a reading line that ends before the column or has
// no reading beginning there, no bracket next to the character, an empty
// reading between brackets) it is left as it is; the outcome is still
// `replaced`, since the request was handled.
ReadingReplacement replaceReading(std::string& resultText, std::size_t tipCharIndex,
                                  std::string_view character, std::string_view newReading,
                                  std::uint32_t lastFlags, std::string_view markRight);

}  // namespace orv
