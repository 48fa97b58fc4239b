#include "segmentation/segmentation.h"

#include <algorithm>
#include <vector>

#include "text/ascii.h"
#include "text/gbk.h"
#include "text/parallel.h"
#include "text/text_parts.h"
#include "word_matcher.h"

namespace orv {

namespace {

// Runs are matched in pieces of at most this many bytes, so a text without
// separators costs the matcher no more than 128 characters at a time. A run
// of two-byte characters has even length, so an even cut is a character
// boundary.
constexpr std::size_t maxPiece = 256;
static_assert(maxPiece % 2 == 0);

constexpr std::string_view separatorPunctuation = "!\\*()-_+={}[]:;'\",<>.?/|@#$%^&";

constexpr bool isWhiteSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// A byte after a lead byte that makes a two-byte character with it.
constexpr bool isTrail(unsigned char c) {
    return c >= 0x40 && c != 0x7F;
}

constexpr unsigned char ideographicSpace = 0xA1;
constexpr unsigned char firstHanziLead = 0xB0;

// The scanner's state over one text: the pending run is the slice
// [runStart, runEnd) of the text, holding either two-byte characters only or
// single-byte text only.
struct Scanner {
    const SegmentationLists& lists;
    std::string_view text;
    std::string& out;
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    bool runIsDouble = false;
    bool afterSeparator = false;
    // The text before this one ended with a line end (its output with '\n').
    bool afterLineEnd = false;

    bool runEmpty() const { return runStart == runEnd; }

    void addToRun(std::size_t pos, std::size_t len) {
        if (runEmpty()) runStart = pos;
        runEnd = pos + len;
    }

    void flush() {
        std::string_view run = text.substr(runStart, runEnd - runStart);
        runStart = runEnd;
        if (!runIsDouble) {
            out += run;
            return;
        }
        for (bool first = true; !run.empty(); first = false) {
            const std::size_t piece = std::min(run.size(), maxPiece);
            if (!first) out += ' ';
            out += matchWords(lists, run.substr(0, piece));
            run.remove_prefix(piece);
        }
    }

    void singleByte(std::size_t pos) {
        const auto c = static_cast<unsigned char>(text[pos]);
        const bool white = isWhiteSpace(c);
        const bool separator =
            white || separatorPunctuation.find(char(c)) != std::string_view::npos;
        const bool lineEndInWord = (c == '\r' || c == '\n') && runIsDouble;
        if (!lineEndInWord) afterSeparator = separator;
        if (separator || runIsDouble) {
            const bool hadRun = !runEmpty();
            flush();
            if (hadRun && ascii::isLetter(char(c))) out += ' ';
        }
        if (afterSeparator)
            out += char(c);
        else
            addToRun(pos, 1);
        runIsDouble = false;
    }

    void symbol(std::size_t pos) {
        afterSeparator = true;
        flush();
        if (out.empty() ? afterLineEnd : out.back() != ' ') out += ' ';
        out += text.substr(pos, 2);
    }

    void doubleByte(std::size_t pos) {
        const auto b1 = static_cast<unsigned char>(text[pos]);
        const auto b2 = static_cast<unsigned char>(text[pos + 1]);
        runIsDouble = true;
        const bool wordSpace = b1 == ideographicSpace && b2 == ideographicSpace;
        if ((wordSpace && afterSeparator) || (!wordSpace && b1 < firstHanziLead)) {
            symbol(pos);
            return;
        }
        afterSeparator = false;
        addToRun(pos, 2);
    }

    void scan() {
        std::size_t pos = 0;
        while (pos < text.size()) {
            if (!gbk::isLeadByte(text[pos])) {
                singleByte(pos++);
                continue;
            }
            if (!runIsDouble && !runEmpty()) flush();
            if (pos + 1 == text.size()) break;
            if (!isTrail(static_cast<unsigned char>(text[pos + 1]))) {
                ++pos;  // a lead byte that starts no character is dropped
                continue;
            }
            doubleByte(pos);
            pos += 2;
        }
        flush();
    }
};

}  // namespace

bool segmentText(const SegmentationLists& lists, std::string_view text, std::string& out,
                 unsigned threads, bool afterLineEnd) {
    if (!lists.loaded) return false;
    const std::vector<std::size_t> cuts = cutAtLineEnds(
        text, text.size() < kPartedMinimum ? 1 : std::max(1u, threads), LineEnd::crLf);
    const std::size_t count = cuts.size() - 1;
    std::vector<std::string> pieces(count);
    forEachPiece(count, [&](std::size_t k) {
        const std::string_view piece = text.substr(cuts[k], cuts[k + 1] - cuts[k]);
        Scanner scanner{lists, piece, k == 0 ? out : pieces[k]};
        // CR and LF are never the second byte of a character here, so after
        // them the scanner is in the same state wherever it started.
        scanner.afterSeparator = scanner.afterLineEnd = k > 0 || afterLineEnd;
        scanner.scan();
    });
    for (std::size_t k = 1; k < count; ++k)
        out += pieces[k];
    return true;
}

}  // namespace orv
