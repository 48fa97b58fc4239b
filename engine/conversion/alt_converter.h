// The 澜星注式 converter's state for one conversion: the shared phrase
// lookups over the 澜星注式 tables and the readings formatted so far. Internal
// to the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/converter.h"
#include "conversion_lookups.h"
#include "reading_cache.h"

namespace orv {

struct Walk;

class AltConverter {
  public:
    explicit AltConverter(ConversionLookups& lookups) : lookups_(lookups) {}

    // Converts `part` into `output`, which is emptied first.
    void convert(const ConversionContext& ctx, const TextPart& part, std::uint32_t flags,
                 std::string& output);

    // The character at `i`; returns the bytes consumed (4 when a following
    // equal character was read from the same phrase).
    std::size_t operator()(Walk& walk, std::string_view text, std::size_t i);

  private:
    ConversionLookups& lookups_;
    ReadingCache cache_;
};

}  // namespace orv
