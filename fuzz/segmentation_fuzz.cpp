// Whatever the text and the word lists: segmenting never reads outside
// them, every byte of the text reaches the result but a lead byte that
// starts no character (the result only gains spaces), a text cut after its
// CR LF segments in parts as it does whole, and a word is listed exactly
// when the sorted records hold it.
//
// The input is one byte of mode. Bit 0 clear: the rest is a text segmented
// with the shipped lists. Bit 0 set: the rest is the four list files (words
// of 2 to 5 characters) and the text, separated by "\x01\x02".
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "segmentation/segmentation.h"
#include "segmentation/word_lists.h"
#include "temp_dir.h"
#include "text/file_bytes.h"
#include "text/gbk.h"
#include "text/text_parts.h"

namespace {

// The text as the result must hold it, spaces aside: a lead byte before a
// byte below 0x40, before 0x7F or at the end starts no character.
std::string withoutSpaces(std::string_view text, bool dropLoneLeads) {
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (dropLoneLeads && c >= 0x80) {
            if (i + 1 == text.size()) break;
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next < 0x40 || next == 0x7F) continue;
            kept += text.substr(i, 2);
            ++i;
            continue;
        }
        if (c != ' ') kept += char(c);
    }
    return kept;
}

// Whether the sorted records hold `word`, by looking at every one.
bool heldByRecords(const orv::SegmentationLists& lists, std::string_view word) {
    if (word.size() % 2 || word.size() < 4 || word.size() > 10) return false;
    const std::size_t chars = word.size() / 2;
    const std::size_t size = orv::recordSize(chars);
    const std::vector<char>& records = lists.records[chars - 2];
    for (std::size_t i = 0; i < lists.counts[chars - 2]; ++i) {
        const char* record = records.data() + i * size;
        if (orv::compareListWords(std::string_view(record, std::strlen(record)), word) == 0)
            return true;
    }
    return false;
}

const orv::SegmentationLists& shippedLists() {
    static const orv::SegmentationLists lists = [] {
        orv::SegmentationLists loaded;
        if (!orv::loadSegmentationLists(loaded, ORVALIS_SOURCE_DIR)) __builtin_trap();
        return loaded;
    }();
    return lists;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orv::TempDir dir;
    orv::fuzz::Input in(data, size);
    const unsigned mode = in.byte();
    std::string_view text = in.rest();
    orv::SegmentationLists own;
    const bool ownLists = mode & 1;
    if (ownLists) {
        const std::vector<std::string_view> pieces = orv::fuzz::splitInput(text, "\x01\x02");
        std::filesystem::create_directories(dir.path() / "dat");
        for (std::size_t chars = 2; chars <= 5; ++chars) {
            const std::u8string name =
                u8"分词" + std::u8string(1, char8_t(u8'0' + chars)) + u8".txt";
            const std::string_view list = chars - 2 < pieces.size() ? pieces[chars - 2] : "";
            orv::writeFileBytes(dir.path() / "dat" / name, list);
        }
        text = pieces.size() > 4 ? pieces[4] : std::string_view();
        if (!orv::loadSegmentationLists(own, dir.path()) || !own.loaded) __builtin_trap();
        // Every whole record's word is listed, found through its hash.
        for (std::size_t chars = 2; chars <= 5 && chars - 2 < pieces.size(); ++chars) {
            const std::string_view list = pieces[chars - 2];
            for (std::size_t at = 0; at + orv::recordSize(chars) <= list.size();
                 at += orv::recordSize(chars)) {
                const std::string_view word = list.substr(at, 2 * chars);
                if (word.find('\0') == std::string_view::npos && !orv::isListedWord(own, word))
                    __builtin_trap();
            }
        }
    }
    const orv::SegmentationLists& lists = ownLists ? own : shippedLists();

    // Any stretch of the text is listed exactly when a record holds it (on
    // the input's own lists: the shipped ones are long to look through).
    const std::size_t starts = ownLists ? 64 : 0;
    for (std::size_t at = 0; at + 4 <= text.size() && at < starts; at += 2)
        for (std::size_t len = 4; len <= 10 && at + len <= text.size(); len += 2) {
            const std::string_view word = text.substr(at, len);
            if (word.find('\0') != std::string_view::npos) continue;
            if (orv::isListedWord(lists, word) != heldByRecords(lists, word)) __builtin_trap();
        }

    std::string whole;
    const bool afterLineEnd = mode & 2;
    if (!orv::segmentText(lists, text, whole, 1, afterLineEnd)) __builtin_trap();
    if (withoutSpaces(whole, false) != withoutSpaces(text, true)) __builtin_trap();

    // Cut after its CR LF, each part after the first starting after a line
    // end, the parts segment to the whole's result.
    const std::vector<std::size_t> cuts =
        orv::cutAtLineEnds(text, 1 + mode / 4 % 8, orv::LineEnd::crLf);
    std::string joined;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        std::string piece;
        orv::segmentText(lists, text.substr(cuts[k], cuts[k + 1] - cuts[k]), piece, 1,
                         k > 0 || afterLineEnd);
        joined += piece;
    }
    if (joined != whole) __builtin_trap();
    return 0;
}
