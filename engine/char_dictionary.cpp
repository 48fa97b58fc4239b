#include "char_dictionary.h"

#include "gbk.h"

namespace orv {

void reindex(CharDictionary& dict) {
    dict.charIndex.build(dict.charReadings);
    dict.altCharIndex.build(dict.altCharReadings);
    dict.kanaIndex.build(dict.kanaReadings);
    dict.wubiIndex.build(dict.wubiCodes);
    dict.phraseRecordsByCode.assign(0x10000, nullptr);
    for (const auto& [key, records] : dict.polyphonePhrases)
        if (key.size() == 2) dict.phraseRecordsByCode[gbk::code(key, 0)] = &records;
    dict.phraseWindows.clear();
    // The sandhi list is searched for a character and the next one; every pair
    // of neighbouring characters in it is such a match.
    dict.thirdTonePairs.clear();
    const std::string_view list = dict.thirdToneSandhi;
    std::size_t prev = gbk::npos;
    for (std::size_t i = 0; i < list.size(); i += gbk::charLength(list, i)) {
        const bool wide = gbk::charLength(list, i) == 2;
        if (wide && prev != gbk::npos)
            dict.thirdTonePairs.insert(gbk::code(list, prev) << 16 | gbk::code(list, i));
        prev = wide ? i : gbk::npos;
    }
}

std::size_t findInTable(const CharIndex& index, std::string_view ch) {
    if (ch.size() != 2) return gbk::npos;
    std::uint32_t pos = index.first(gbk::code(ch, 0));
    return pos == CharIndex::none ? gbk::npos : pos;
}

std::optional<std::string_view> tableLine(const CharIndex& index, std::string_view table,
                                          std::string_view ch) {
    std::size_t pos = findInTable(index, ch);
    if (pos == gbk::npos) return std::nullopt;
    std::size_t start = pos + 2;
    std::size_t lf = table.find('\n', start);
    if (lf == std::string_view::npos) return std::nullopt;
    return table.substr(start, lf - start);
}

}  // namespace orv
