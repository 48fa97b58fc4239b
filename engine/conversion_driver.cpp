#include "conversion_driver.h"

#include "conversion_flags.h"
#include "line_wrap.h"

namespace orv {

std::string runConversion(const CharDictionary& dict, const EngineSwitches& switches,
                          ConversionSession& session, const std::filesystem::path& startFolder,
                          std::string& input, std::uint32_t flags,
                          const SimplifiedMapper* simplifier, Progress* progress) {
    if (flags & flag::segmentation) {
        session.preSegmentationText = input;
        std::string segmented;
        if (segmentText(session.segmentation, startFolder, input, segmented))
            input = std::move(segmented);
    }
    const ConversionContext ctx{dict, switches, simplifier, progress,
                                &session.polyphoneCharsInResult};
    const std::string source =
        switches.lineWrapOn ? wrapInputLines(input, switches.wrapWidth) : std::string();
    const std::string_view text = switches.lineWrapOn ? std::string_view(source) : input;
    std::string result;
    if (switches.altNotation && switches.wubiVersion == 0)
        convertAltNotation(ctx, text, flags, result);
    else
        convertVavaza(ctx, text, flags, result);
    session.lastFlags = flags;
    return result;
}

}  // namespace orv
