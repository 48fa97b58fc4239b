#include "conversion_lookups.h"

#include "text/gbk.h"

namespace orv {

const CharFacts& ConversionLookups::facts(unsigned code) {
    if (factsIndex_.empty()) factsIndex_.assign(gbk::twoByteCodes, 0);
    std::uint32_t& index = factsIndex_[gbk::codeSlot(code)];
    if (index == 0) {
        const char ch[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        CharFacts f;
        f.inTable = findInTable(dict_.charIndex, std::string_view(ch, 2)) != gbk::npos;
        f.records = phraseRecords(code);
        if (!f.records.empty()) f.windows = &windows_.get(code, f.records);
        facts_.push_back(f);
        index = static_cast<std::uint32_t>(facts_.size());
    }
    return facts_[index - 1];
}

std::string_view ConversionLookups::phraseRecords(unsigned code) {
    if (recordsByCode_.empty()) {
        recordsByCode_.assign(gbk::twoByteCodes, nullptr);
        for (const auto& [key, records] : dict_.polyphonePhrases)
            if (key.size() == 2 && gbk::isLeadByte(key[0]))
                recordsByCode_[gbk::codeSlot(gbk::code(key, 0))] = &records;
    }
    if (code < 0x8000u) return {};
    const std::string* records = recordsByCode_[gbk::codeSlot(code)];
    return records ? std::string_view(*records) : std::string_view();
}

bool ConversionLookups::inThirdToneSandhiList(std::string_view window) {
    if (window.size() != 4) return false;
    if (!sandhiPairsBuilt_) {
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
        sandhiPairsBuilt_ = true;
    }
    return sandhiPairs_.contains(gbk::code(window, 0) << 16 | gbk::code(window, 2));
}

}  // namespace orv
