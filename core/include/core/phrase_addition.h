// The user's own phrases for polyphonic characters: adding them to the phrase
// map one press of 添加 at a time, and saving the whole map to e2.dat.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/char_dictionary.h"
#include "platform/system/atomic_file.h"

namespace orv {

// What one press of 添加 leaves for the dialog to show. Texts are GBK.
struct PhraseAddition {
    std::string status;                 // the status line's new text
    std::vector<std::string> messages;  // message boxes, in the order to show them
    std::string character;              // the character field, trimmed
    bool characterCut = false;          // the field was longer than one character: show it cut
    bool clearPhrases = false;          // empty the phrases field
    bool mapChanged = false;
};

// Adds the phrases (separated by spaces, line ends or the punctuation "、　,.，;")
// in which `character` has `reading` (tone number or tone mark) to `map`.
//
// A character without an entry, or without a line for the reading, gets a
// new line "\r\n<reading> <phrases>" with the phrases as given, unchecked.
// An existing line only takes phrases of 2, 4, 6 or 8 bytes (1 to 4 Chinese
// characters; only the length is checked) that it does not yet hold; every
// other phrase is reported in a message box of its own, and the rest are
// still taken: "会计会计会计 太长了!\n\t--墨河生" (9 bytes or more),
// "a会 不能有英文或者标点符号!\n\t--墨河生" (odd length), "会 已经存在了!\n\t--墨河生"
// (the line holds a space followed by it, here " 会计").
//
// Choices made here:
// - Empty pieces (two separators in a row) are skipped, not reported.
// - The line of a reading is one that begins with the reading and a space:
//   ai4 does not find the line "kuai4 ...".
// - A line that takes phrases keeps its own line end; no empty line is left
//   behind it, so the lines stay separated by single line ends.
PhraseAddition addPhrases(PhraseMap& map, std::string_view character, std::string_view reading,
                          std::string_view phrases);

// Turns a reading typed with a tone mark into tone-number form and the letter
// forms ɡ ɑ ü into g a v: "kuài" -> "kuai4", "lǜ" -> "lv4". Only the first
// marked vowel counts, and its digit is appended whatever the reading ends
// with: "hǎo3" -> "hao33".
void normaliseReading(std::string& reading);

// The text of e2.dat: for each entry, by ascending bytes of "." + character,
// the key, the entry's text and CR LF.
std::string phraseFileText(const PhraseMap& map);

// Writes phraseFileText(map) scrambled to `e2Path` without ever putting the
// file that is there at risk: the bytes go to a new file in the same folder,
// which is flushed to the disk and then renamed over the old one (a link
// named `e2Path` is replaced, not written through). False when any step
// fails; the old file is then untouched and the new one removed.
// `writeSome` as for replaceOwnFileAtomically (a test's failing disk).
bool savePhraseFile(const PhraseMap& map, const std::filesystem::path& e2Path,
                    const WriteSome& writeSome = {});

}  // namespace orv
