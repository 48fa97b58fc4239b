#include "conversion/conversion_driver.h"

#include <algorithm>
#include <optional>

#include "conversion_lookups.h"
#include "conversion_walk.h"
#include "reading/conversion_flags.h"
#include "segmentation/segmentation.h"
#include "text/line_wrap.h"
#include "text/ordered_pieces.h"
#include "text/parallel.h"
#include "text/text_parts.h"

namespace orv {

namespace {

// Input bytes per piece of a long text: small enough that a piece and its
// result stay in the processor's caches and threads share the work evenly,
// large enough that handing pieces on costs nothing.
constexpr std::size_t kPieceSize = 1 << 17;

bool convertInParts(const CharDictionary& dict, const EngineSwitches& switches,
                    std::string_view text, std::uint32_t flags, const DriverOptions& options,
                    std::string& polyphones, PieceSink& sink) {
    const std::size_t wanted = text.size() < kPartedMinimum ? 1 : text.size() / kPieceSize + 1;
    const std::vector<std::size_t> cuts = cutAtLineEnds(text, wanted);
    const std::size_t count = cuts.size() - 1;
    const unsigned threads = std::max(1u, options.threads);

    // One set of phrase lookups for all threads: each character's is built
    // once, and held once however many threads read it.
    ConversionLookups lookups(dict, switches.notation == Notation::altNotation
                                        ? PhraseTable::alt
                                        : PhraseTable::standard);
    std::vector<PartConverter> converters;
    std::vector<std::string> scratch(std::min<std::size_t>(threads, count));
    for (std::size_t w = 0; w < scratch.size(); ++w)
        converters.emplace_back(dict, switches, flags, lookups);
    std::vector<std::string> partPolyphones(count);

    auto make = [&](unsigned worker, std::size_t k, std::string& out) {
        const ConversionContext ctx{dict, switches, nullptr,
                                    count == 1 ? options.progress : nullptr,
                                    options.keepPolyphoneChars ? &partPolyphones[k] : nullptr};
        converters[worker].convert(ctx, TextPart{text, cuts[k], cuts[k + 1]}, scratch[worker]);
        sink.finish(scratch[worker], partPolyphones[k], out);
    };
    // Each piece shows its own progress when it is the only one; otherwise
    // the pieces show how far they have been handed on.
    std::optional<ProgressSteps> steps;
    if (count > 1) steps.emplace(options.progress, text.size());
    auto take = [&](std::size_t k, std::string& piece) {
        if (steps) steps->at(cuts[k + 1]);
        return sink.deliver(piece);
    };
    const bool whole = makeInOrder(count, threads, make, take);
    steps.reset();

    polyphones.clear();
    for (const std::string& p : partPolyphones)
        polyphones += p;
    return whole;
}

// Collects the pieces as they are.
class PieceList final : public PieceSink {
  public:
    bool deliver(std::string& piece) override {
        pieces.push_back(std::move(piece));
        return true;
    }
    std::vector<std::string> pieces;
};

// A notation made outside the engine, handed on as one piece.
bool convertExternally(const CharDictionary& dict, const DriverOptions& options,
                       std::string_view text, std::uint32_t flags, std::string& polyphones,
                       PieceSink& sink) {
    std::string converted =
        options.external ? options.external->convert(dict, text, flags) : std::string(text);
    polyphones.clear();
    std::string piece;
    sink.finish(converted, {}, piece);
    return sink.deliver(piece);
}

}  // namespace

bool runConversionStream(const CharDictionary& dict, const EngineSwitches& switches,
                         ConversionSession& session, std::string& input, std::uint32_t flags,
                         const DriverOptions& options, PieceSink& sink) {
    // The word lists are Chinese: a Japanese text in kana mode is never cut
    // by them, even when the hidden segmentation box stays ticked.
    if ((flags & flag::segmentation) && switches.notation != Notation::kana) {
        session.preSegmentationText = input;
        std::string segmented;
        if (options.wordLists && segmentText(*options.wordLists, input, segmented, options.threads,
                                             options.afterLineEnd))
            input = std::move(segmented);
    }
    if (switches.notation == Notation::kana) {
        // Kana readings are made from the text as typed: no wrapping, no
        // simplified characters.
        const bool whole =
            convertExternally(dict, options, input, flags, session.polyphoneCharsInResult, sink);
        session.lastFlags = flags;
        return whole;
    }
    const std::string wrapped =
        switches.lineWrapOn ? wrapInputLines(input, switches.wrapWidth) : std::string();
    const std::string_view source = switches.lineWrapOn ? std::string_view(wrapped) : input;
    const ConversionContext ctx{dict, switches, options.simplifier, nullptr, nullptr};
    std::string simplified;
    const std::string_view text = simplifiedInput(ctx, source, flags, simplified);
    const bool whole =
        convertInParts(dict, switches, text, flags, options, session.polyphoneCharsInResult, sink);
    session.lastFlags = flags;
    return whole;
}

std::vector<std::string> runConversionPieces(const CharDictionary& dict,
                                             const EngineSwitches& switches,
                                             ConversionSession& session, std::string& input,
                                             std::uint32_t flags, const DriverOptions& options) {
    PieceList list;
    runConversionStream(dict, switches, session, input, flags, options, list);
    return std::move(list.pieces);
}

std::string runConversion(const CharDictionary& dict, const EngineSwitches& switches,
                          ConversionSession& session, std::string& input, std::uint32_t flags,
                          const DriverOptions& options) {
    std::vector<std::string> pieces =
        runConversionPieces(dict, switches, session, input, flags, options);
    if (pieces.size() == 1) return std::move(pieces[0]);
    std::string result;
    for (const std::string& piece : pieces)
        result += piece;
    return result;
}

}  // namespace orv
