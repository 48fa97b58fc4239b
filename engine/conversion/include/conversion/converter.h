// The two converters: standard readings (pinyin, 注音符号, Wubi codes) and the
// 澜星注式 notation. Both walk a GBK text and copy every non-Chinese byte
// through, placing each character and its reading with the layout writer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/notation.h"
#include "conversion/simplified_mapper.h"
#include "dictionary/char_dictionary.h"
#include "text/reporter.h"

namespace orv {

// Engine switches that live outside the option word.
struct EngineSwitches {
    Notation notation = Notation::pinyin;
    bool lineWrapOn = false;  // simulated line wrap of the input
    int wrapWidth = 30;       // columns per wrapped line
    bool replacementOn = false;
    std::vector<std::string> replacementRules;  // find, replace, find, replace...
    bool thirdToneSandhi = false;
    bool yiQiBaBu = true;
    std::string markLeft = "(";  // brackets of the side-by-side layouts
    std::string markRight = ")";
};

struct ConversionContext {
    const CharDictionary& dict;
    const EngineSwitches& switches;
    const SimplifiedMapper* simplifier = nullptr;  // needed for the traditional flag
    Progress* progress = nullptr;
    std::string* polyphoneChars = nullptr;  // receives every polyphonic character met
};

// A part of a text to convert: bytes [begin, end) of `text`. The converters
// see the whole text around the part (phrases reach across its edges). A part
// starts at 0 or right after a line feed and ends at the text's end or right
// after a line feed (see text_parts.h); converting the parts one after the
// other gives the same result as converting the whole text.
struct TextPart {
    std::string_view text;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Converts `input` (GBK) with the option word `flags` into `output`, which is
// emptied first. Always returns true.
bool convertVavaza(const ConversionContext& ctx, std::string_view input, std::uint32_t flags,
                   std::string& output);

// The same for the 澜星注式 notation from the alternative tables.
bool convertAltNotation(const ConversionContext& ctx, std::string_view input, std::uint32_t flags,
                        std::string& output);

// The converters on one part of a text, already mapped to simplified
// characters where asked.
void convertVavazaPart(const ConversionContext& ctx, const TextPart& part, std::uint32_t flags,
                       std::string& output);
void convertAltNotationPart(const ConversionContext& ctx, const TextPart& part, std::uint32_t flags,
                            std::string& output);

class StandardConverter;
class AltConverter;
class ConversionLookups;

// Converts the parts of one text one after another with one option word and
// one set of switches, keeping what it has learnt of the tables (formatted
// readings, phrase lookups) from part to part. The tables must not change
// while it lives. One per thread.
class PartConverter {
  public:
    PartConverter(const CharDictionary& dict, const EngineSwitches& switches, std::uint32_t flags);
    // The same with phrase lookups shared with the converters of other
    // threads: `lookups`, over the tables of the notation the switches
    // choose, must outlive it.
    PartConverter(const CharDictionary& dict, const EngineSwitches& switches, std::uint32_t flags,
                  ConversionLookups& lookups);
    ~PartConverter();
    PartConverter(PartConverter&&) noexcept;
    PartConverter& operator=(PartConverter&&) = delete;

    // Converts `part` (already mapped to simplified characters where asked)
    // into `output`, which is emptied first; `ctx` must hold the same tables
    // and switches.
    void convert(const ConversionContext& ctx, const TextPart& part, std::string& output);

  private:
    std::uint32_t flags_;
    std::unique_ptr<ConversionLookups> ownLookups_;  // when none are shared
    std::unique_ptr<StandardConverter> standard_;    // none for the 澜星注式 notation
    std::unique_ptr<AltConverter> alt_;              // only for it
};

// The input as the converters read it: mapped to simplified characters when
// the option word asks for it and a mapper is given.
std::string_view simplifiedInput(const ConversionContext& ctx, std::string_view input,
                                 std::uint32_t flags, std::string& storage);

}  // namespace orv
