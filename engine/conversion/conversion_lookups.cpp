#include "conversion_lookups.h"

#include "text/gbk.h"

namespace orv {

ConversionLookups::ConversionLookups(const CharDictionary& dict, PhraseTable table)
    : dict_(dict), table_(table), entries_(new std::atomic<const Entry*>[gbk::twoByteCodes]) {
    for (std::size_t k = 0; k < gbk::twoByteCodes; ++k)
        entries_[k].store(nullptr, std::memory_order_relaxed);
}

ConversionLookups::~ConversionLookups() = default;

const CharFacts& ConversionLookups::build(unsigned code) {
    std::lock_guard lock(building_);
    std::atomic<const Entry*>& slot = entries_[gbk::codeSlot(code)];
    if (const Entry* entry = slot.load(std::memory_order_relaxed)) return entry->facts;
    auto entry = std::make_unique<Entry>();
    const char ch[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const CharIndex& index = table_ == PhraseTable::alt ? dict_.altCharIndex : dict_.charIndex;
    entry->facts.inTable = findInTable(index, std::string_view(ch, 2)) != gbk::npos;
    entry->facts.records = phraseRecords(code, entry->joined);
    if (!entry->facts.records.empty()) {
        entry->windows = std::make_unique<PhraseWindows>(code, entry->facts.records);
        entry->facts.windows = entry->windows.get();
    }
    built_.push_back(std::move(entry));
    slot.store(built_.back().get(), std::memory_order_release);
    return built_.back()->facts;
}

std::string_view ConversionLookups::phraseRecords(unsigned code, std::string& storage) {
    if (code < 0x8000u) return {};
    if (table_ == PhraseTable::alt) {
        const std::string_view text = dict_.altPolyphonePhrases;
        if (dict_.altPhraseBlocks.builtFor(text))
            return dict_.altPhraseBlocks.records(code, text, storage);
        // Tables changed without a new index are walked (slowly) instead.
        const char ch[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        storage = scanPhraseBlocks(text, std::string_view(ch, 2));
        return storage;
    }
    if (recordsByCode_.empty()) {
        recordsByCode_.assign(gbk::twoByteCodes, nullptr);
        for (const auto& [key, records] : dict_.polyphonePhrases)
            if (key.size() == 2 && gbk::isLeadByte(key[0]))
                recordsByCode_[gbk::codeSlot(gbk::code(key, 0))] = &records;
    }
    const std::string* records = recordsByCode_[gbk::codeSlot(code)];
    return records ? std::string_view(*records) : std::string_view();
}

bool ConversionLookups::inThirdToneSandhiList(std::string_view window) {
    if (window.size() != 4) return false;
    std::call_once(sandhiPairsBuilt_, [&] {
        // A window of two whole characters found on a character boundary is
        // two neighbouring characters of the list, and every such pair is a
        // place where a window can be found.
        const std::string_view list = dict_.thirdToneSandhi;
        std::size_t prev = gbk::npos;
        for (std::size_t i = 0; i < list.size(); i += gbk::charLength(list, i)) {
            const bool wide = gbk::charLength(list, i) == 2;
            if (wide && prev != gbk::npos)
                sandhiPairs_.insertFirst(gbk::code(list, prev) << 16 | gbk::code(list, i), true);
            prev = wide ? i : gbk::npos;
        }
    });
    return sandhiPairs_.contains(gbk::code(window, 0) << 16 | gbk::code(window, 2));
}

}  // namespace orv
