#include "conversion_driver.h"

#include "conversion_flags.h"
#include "line_wrap.h"
#include "parallel.h"
#include "text_parts.h"

namespace orv {

namespace {

// Below this size a text converts in one piece: starting threads would cost
// more than it saves.
constexpr std::size_t kPartedMinimum = 1 << 18;

void convertPart(const ConversionContext& ctx, const TextPart& part, std::uint32_t flags,
                 std::string& output) {
    if (ctx.switches.altNotation && ctx.switches.wubiVersion == 0)
        convertAltNotationPart(ctx, part, flags, output);
    else
        convertVavazaPart(ctx, part, flags, output);
}

std::vector<std::string> convertInParts(const CharDictionary& dict, const EngineSwitches& switches,
                                        std::string_view text, std::uint32_t flags,
                                        const DriverOptions& options, std::string& polyphones) {
    const std::vector<std::size_t> cuts =
        cutAtLineEnds(text, text.size() < kPartedMinimum ? 1 : options.threads);
    const std::size_t count = cuts.size() - 1;
    std::vector<std::string> pieces(count), partPolyphones(count);
    auto run = [&](std::size_t k) {
        const ConversionContext ctx{dict, switches, nullptr,
                                    count == 1 ? options.progress : nullptr, &partPolyphones[k]};
        convertPart(ctx, TextPart{text, cuts[k], cuts[k + 1]}, flags, pieces[k]);
    };
    forEachPiece(count, run);

    polyphones.clear();
    for (const std::string& p : partPolyphones)
        polyphones += p;
    return pieces;
}

}  // namespace

std::vector<std::string> runConversionPieces(const CharDictionary& dict,
                                             const EngineSwitches& switches,
                                             ConversionSession& session,
                                             const std::filesystem::path& startFolder,
                                             std::string& input, std::uint32_t flags,
                                             const DriverOptions& options) {
    if (flags & flag::segmentation) {
        session.preSegmentationText = input;
        std::string segmented;
        if (segmentText(session.segmentation, startFolder, input, segmented))
            input = std::move(segmented);
    }
    const std::string wrapped =
        switches.lineWrapOn ? wrapInputLines(input, switches.wrapWidth) : std::string();
    const std::string_view source = switches.lineWrapOn ? std::string_view(wrapped) : input;
    const ConversionContext ctx{dict, switches, options.simplifier, nullptr, nullptr};
    std::string simplified;
    const std::string_view text = simplifiedInput(ctx, source, flags, simplified);
    std::vector<std::string> pieces =
        convertInParts(dict, switches, text, flags, options, session.polyphoneCharsInResult);
    session.lastFlags = flags;
    return pieces;
}

std::string runConversion(const CharDictionary& dict, const EngineSwitches& switches,
                          ConversionSession& session, const std::filesystem::path& startFolder,
                          std::string& input, std::uint32_t flags,
                          const SimplifiedMapper* simplifier, Progress* progress) {
    DriverOptions options;
    options.simplifier = simplifier;
    options.progress = progress;
    std::vector<std::string> pieces =
        runConversionPieces(dict, switches, session, startFolder, input, flags, options);
    if (pieces.size() == 1) return std::move(pieces[0]);
    std::string result;
    for (const std::string& piece : pieces)
        result += piece;
    return result;
}

}  // namespace orv
