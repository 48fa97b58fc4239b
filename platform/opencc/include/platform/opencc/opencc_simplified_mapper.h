// Traditional -> simplified through OpenCC's t2s conversion, one character at
// a time, so the text keeps its length: a character whose simplified form is
// not in GBK (or is more than one character) stays as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "conversion/simplified_mapper.h"

namespace orv {

class OpenccSimplifiedMapper final : public SimplifiedMapper {
  public:
    OpenccSimplifiedMapper();
    ~OpenccSimplifiedMapper() override;

    // False when OpenCC's t2s configuration could not be opened; the mapper
    // then leaves every text unchanged.
    bool ready() const;

    std::string toSimplified(std::string_view gbk) const override;

  private:
    std::uint16_t simplify(unsigned code) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    // Per GBK code: 0 = not looked up yet, otherwise the simplified code.
    mutable std::vector<std::uint16_t> cache_;
};

}  // namespace orv
