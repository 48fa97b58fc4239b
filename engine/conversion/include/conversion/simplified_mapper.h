// Maps traditional characters to simplified ones, character by character, so
// a GBK text keeps its length. The platform layer supplies the real mapping.
#pragma once

#include <string>
#include <string_view>

namespace orv {

class SimplifiedMapper {
  public:
    virtual ~SimplifiedMapper() = default;
    // `gbk` with every traditional character replaced by its simplified form
    // where that form exists in GBK; the result has the same length.
    virtual std::string toSimplified(std::string_view gbk) const = 0;
};

}  // namespace orv
