#include "reading/replacement_rules.h"

#include "text/gbk.h"

namespace orv {

void applyReplacementRules(std::string& reading, const std::vector<std::string>& rules) {
    for (std::size_t i = 0; i + 1 < rules.size(); i += 2)
        gbk::replaceAll(reading, rules[i], rules[i + 1]);
}

}  // namespace orv
