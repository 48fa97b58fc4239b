// The user's find-and-replace rules for readings.
#pragma once

#include <string>
#include <vector>

namespace orv {

// `rules` is read in pairs (find, replace): every occurrence of each find text
// is replaced, pair by pair in list order. An odd last text is ignored.
void applyReplacementRules(std::string& reading, const std::vector<std::string>& rules);

}  // namespace orv
