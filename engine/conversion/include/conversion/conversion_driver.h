// The steps of a conversion that every face of the program shares (the
// dialog, the clipboard paths, the command line): segment, wrap, convert.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/converter.h"
#include "segmentation/word_lists.h"

namespace orv {

// What survives from one conversion to the next.
struct ConversionSession {
    std::string polyphoneCharsInResult;  // polyphonic characters met by the last run
    std::string preSegmentationText;     // the text before the last segmentation
    std::uint32_t lastFlags = 0;
};

// A notation made outside the engine (kana readings come from the
// input-method layer). Converts a whole text at once.
class ExternalNotation {
  public:
    virtual ~ExternalNotation() = default;
    // `text` (GBK) converted with the option word `flags`, as GBK, with the
    // tables of the conversion that asks (the same snapshot throughout).
    virtual std::string convert(const CharDictionary& dict, std::string_view text,
                                std::uint32_t flags) const = 0;
};

struct DriverOptions {
    const SimplifiedMapper* simplifier = nullptr;
    // The word lists for the segmentation flag; without them the text is
    // converted unsegmented.
    const SegmentationLists* wordLists = nullptr;
    // Makes the notations the engine does not make itself (Notation::kana);
    // without it such a text comes back unconverted.
    const ExternalNotation* external = nullptr;
    // With more than one thread a long text reports its progress from
    // whichever thread hands a piece on.
    Progress* progress = nullptr;
    // A long text may be cut at line ends into this many parts converted at
    // the same time; the result is the same as in one piece.
    unsigned threads = 1;
    // Whether the session keeps the polyphonic characters met (for the
    // dialog's corrections); a caller without corrections saves the work.
    bool keepPolyphoneChars = true;
    // The text is the rest of a longer one after one of its line ends, and
    // converts as it would there (a text read in pieces).
    bool afterLineEnd = false;
};

// Receives a converted text piece by piece.
class PieceSink {
  public:
    virtual ~PieceSink() = default;
    // Turns a converted piece (GBK) into what `deliver` gets, in `out` (empty,
    // its capacity reused); `converted` may be taken. `polyphones` holds the
    // polyphonic characters met in the piece (two bytes each) when the
    // conversion keeps them. Runs on the thread that converted the piece, on
    // several threads at once.
    virtual void finish(std::string& converted, std::string_view polyphones, std::string& out) {
        (void)polyphones;
        out.swap(converted);
    }
    // Gets the finished pieces in order, one at a time; false stops the
    // conversion.
    virtual bool deliver(std::string& piece) = 0;
};

// Converts `input` (GBK) with `flags` like runConversionPieces, handing the
// result on to `sink` as it is made. Returns false when the sink stopped it.
bool runConversionStream(const CharDictionary& dict, const EngineSwitches& switches,
                         ConversionSession& session, std::string& input, std::uint32_t flags,
                         const DriverOptions& options, PieceSink& sink);

// Converts `input` (GBK) with `flags`. With the segmentation flag the text is
// first saved in the session and replaced by its segmented form (when the
// word lists are given), so a caller can show it. Returns the result in pieces
// that, joined, are the result text; each piece but the last ends with a line
// end.
std::vector<std::string> runConversionPieces(const CharDictionary& dict,
                                             const EngineSwitches& switches,
                                             ConversionSession& session, std::string& input,
                                             std::uint32_t flags,
                                             const DriverOptions& options = {});

// The same, joined into one text.
std::string runConversion(const CharDictionary& dict, const EngineSwitches& switches,
                          ConversionSession& session, std::string& input, std::uint32_t flags,
                          const DriverOptions& options = {});

}  // namespace orv
