// Lookups over the phrase map and the sandhi list, made for one conversion.
// They are built from the tables as they are when the conversion starts, so a
// table changed between two conversions can never be read through a stale
// index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/char_dictionary.h"
#include "reading/phrase_windows.h"
#include "text/flat_int_map.h"

namespace orv {

class ConversionLookups {
  public:
    explicit ConversionLookups(const CharDictionary& dict) : dict_(dict) {}

    // The phrase records of the two-byte character `code`, or "".
    std::string_view phraseRecords(unsigned code);

    // The window lookup over the records of `code`.
    const PhraseWindows& phraseWindows(unsigned code, std::string_view records) {
        return windows_.get(code, records);
    }

    // Whether `window` (a character and the next, four bytes) occurs in the
    // third-tone sandhi list on a character boundary.
    bool inThirdToneSandhiList(std::string_view window);

  private:
    const CharDictionary& dict_;
    std::vector<const std::string*> recordsByCode_;  // built on first use
    PhraseWindowCache windows_;
    FlatIntMap<std::uint32_t, bool> sandhiPairs_;
    bool sandhiPairsBuilt_ = false;
};

}  // namespace orv
