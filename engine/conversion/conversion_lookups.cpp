#include "conversion_lookups.h"

#include "text/gbk.h"

namespace orv {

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
        // Every pair of neighbouring characters in the list is a place where a
        // character and the next one occur.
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
