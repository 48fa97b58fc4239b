// A converter for tests only that follows the rules as they read, with none of
// the engine's speed: every table is searched from its start each time it is
// asked, every phrase window is looked for in the records by plain search, and
// every reading is formatted afresh. What the converters give must be what it
// gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/converter.h"

namespace orv::reference {

// The result of convertVavaza (or convertAltNotation for the 澜星注式
// notation) on `text` with `flags`, `ctx.dict` and `ctx.switches`; the
// simplifier and the progress of `ctx` are not used. When
// `ctx.polyphoneChars` is given it receives the polyphonic characters met.
std::string convert(const ConversionContext& ctx, std::string_view text, std::uint32_t flags);

}  // namespace orv::reference
