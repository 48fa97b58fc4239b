// Lookups over the tables, made for one conversion. They are built from the
// tables as they are when the conversion starts, so a table changed between
// two conversions can never be read through a stale index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/char_dictionary.h"
#include "reading/phrase_windows.h"
#include "text/flat_int_map.h"

namespace orv {

// What the tables say about one two-byte character that may decide its
// reading from its neighbours.
struct CharFacts {
    bool inTable = false;      // the table of readings holds it (else it stands for itself)
    std::string_view records;  // its phrase records, "" when none
    const PhraseWindows* windows = nullptr;  // the lookup over `records`, when there are some
};

class ConversionLookups {
  public:
    explicit ConversionLookups(const CharDictionary& dict) : dict_(dict) {}

    // The facts of the two-byte character `code`, looked up the first time
    // it is asked for. Valid until the next call.
    const CharFacts& facts(unsigned code);

    // Whether `window` (a character and the next, four bytes) occurs in the
    // third-tone sandhi list on a character boundary: exactly what a search
    // through the list gives, from a set of the list's neighbouring pairs.
    bool inThirdToneSandhiList(std::string_view window);

  private:
    // The phrase records of the two-byte character `code`, or "".
    std::string_view phraseRecords(unsigned code);

    const CharDictionary& dict_;
    std::vector<const std::string*> recordsByCode_;  // built on first use
    PhraseWindowCache windows_;
    std::vector<std::uint32_t> factsIndex_;  // by character code: index + 1 into facts_
    std::vector<CharFacts> facts_;
    FlatIntMap<std::uint32_t, bool> sandhiPairs_;
    bool sandhiPairsBuilt_ = false;
};

}  // namespace orv
