#include "reading/wubi.h"

#include "text/gbk.h"

namespace orv {

std::string wubiCode(const CharDictionary& dict, std::string_view ch, int version) {
    const std::string_view table = dict.wubiCodes;
    const std::size_t pos = findInTable(dict.wubiIndex, ch);
    if (pos == gbk::npos) return std::string(ch);
    // The code starts after the character and one separator byte and stops
    // before the CR of the CR LF line end.
    const std::size_t start = pos + 3;
    const std::size_t lf = table.find('\n', pos + 2);
    if (lf == std::string_view::npos || lf < start + 1) return std::string();
    const std::string_view code = table.substr(start, lf - 1 - start);
    const std::size_t comma = code.find(',');
    if (comma == std::string_view::npos) return std::string(code);
    return std::string(version == 1 ? code.substr(0, comma) : code.substr(comma + 1));
}

}  // namespace orv
