// Lookups over the tables, made for one conversion. They are built from the
// tables as they are when the conversion starts, so a table changed between
// two conversions can never be read through a stale index. One set serves
// every thread of a conversion: each character's lookup is built once, by
// the first thread that needs it, and only read from then on.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/char_dictionary.h"
#include "reading/phrase_windows.h"
#include "reading/polyphone.h"
#include "text/flat_int_map.h"
#include "text/gbk.h"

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
    // Over the standard tables or the 澜星注式 ones.
    explicit ConversionLookups(const CharDictionary& dict,
                               PhraseTable table = PhraseTable::standard);
    ~ConversionLookups();
    ConversionLookups(const ConversionLookups&) = delete;
    ConversionLookups& operator=(const ConversionLookups&) = delete;

    // The facts of the two-byte character `code`, looked up the first time
    // it is asked for. Valid while the lookups live; safe to call from
    // several threads at once.
    const CharFacts& facts(unsigned code) {
        const Entry* entry = entries_[gbk::codeSlot(code)].load(std::memory_order_acquire);
        return entry ? entry->facts : build(code);
    }

    // Whether `window` (a character and the next, four bytes) occurs in the
    // third-tone sandhi list on a character boundary: exactly what a search
    // through the list gives, from a set of the list's neighbouring pairs.
    bool inThirdToneSandhiList(std::string_view window);

  private:
    struct Entry {
        CharFacts facts;
        std::string joined;  // the records, when they had to be put together
        std::unique_ptr<PhraseWindows> windows;
    };

    const CharFacts& build(unsigned code);
    // The phrase records of the two-byte character `code`, or "" (`storage`
    // holds them when they are not found whole in the tables).
    std::string_view phraseRecords(unsigned code, std::string& storage);

    const CharDictionary& dict_;
    PhraseTable table_;
    std::unique_ptr<std::atomic<const Entry*>[]> entries_;  // by character code
    std::mutex building_;
    std::vector<std::unique_ptr<Entry>> built_;      // guarded by building_
    std::vector<const std::string*> recordsByCode_;  // guarded by building_
    FlatIntMap<std::uint32_t, bool> sandhiPairs_;
    std::once_flag sandhiPairsBuilt_;
};

}  // namespace orv
