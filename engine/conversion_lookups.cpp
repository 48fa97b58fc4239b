#include "conversion_lookups.h"

#include "gbk.h"

namespace orv {

std::string_view ConversionLookups::phraseRecords(unsigned code) {
    if (recordsByCode_.empty()) {
        recordsByCode_.assign(0x10000, nullptr);
        for (const auto& [key, records] : dict_.polyphonePhrases)
            if (key.size() == 2) recordsByCode_[gbk::code(key, 0)] = &records;
    }
    const std::string* records = recordsByCode_[code & 0xFFFF];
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
