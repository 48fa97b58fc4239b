#include "settings/saved_options.h"

#include "reading/conversion_flags.h"

namespace orv {

namespace {

// The first bit of `order` that is set in `word`, or 0.
template <std::size_t N>
std::uint32_t firstSet(std::uint32_t word, const std::uint32_t (&order)[N]) {
    for (std::uint32_t bit : order)
        if (word & bit) return bit;
    return 0;
}

}  // namespace

std::uint32_t restoredOptionFlags(int savedType, bool isBig5System) {
    if (savedType == -1) {
        std::uint32_t flags = flag::capitalize | flag::traditional | flag::spaces;
        if (!isBig5System) flags |= flag::toneMarks | flag::letterForms;
        return flags;
    }
    const auto word = static_cast<std::uint32_t>(savedType);
    constexpr std::uint32_t kept = flag::toneDigits | flag::hanziOnly | flag::spaces |
                                   flag::traditional | flag::toneMarks | flag::letterForms |
                                   flag::markPolyphones | flag::bopomofo;
    constexpr std::uint32_t capitalisation[] = {flag::capitalize, flag::allCaps, flag::firstLetter};
    constexpr std::uint32_t layouts[] = {flag::readingAbove, flag::hanziAbove, flag::hanziLeft,
                                         flag::readingLeft};
    return (word & kept) | firstSet(word, capitalisation) | firstSet(word, layouts);
}

}  // namespace orv
