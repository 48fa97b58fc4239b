#include "dictionary/char_dictionary.h"

#include "text/gbk.h"

namespace orv {

void reindex(CharDictionary& dict) {
    dict.charIndex.build(dict.charReadings);
    dict.altCharIndex.build(dict.altCharReadings);
    dict.kanaIndex.build(dict.kanaReadings);
    dict.wubiIndex.build(dict.wubiCodes);
    dict.altPhraseBlocks.build(dict.altPolyphonePhrases);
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
