// The user's find-and-replace rules for readings, kept in section
// "ReplaceVavaza": "NeedReplace" (on/off), "Count" and, for n from 1 to
// Count, "S<n>" (text to find) and "D<n>" (its replacement, may be empty).
// The rules dialog shows each rule as one line "find-->replacement".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_file.h"

namespace orv {

// Flat list read in pairs: find, replacement, find, replacement, ... (GBK).
using ReplacementRules = std::vector<std::string>;

struct ReplacementSettings {
    bool replacementOn = false;
    ReplacementRules rules;
};

// Field size of "S<n>" and "D<n>".
inline constexpr std::size_t ruleFieldSize = 64;

// The rules as the converters use them: rules with an empty find text are
// skipped. Called at start and again after the rules dialog's OK.
ReplacementSettings loadReplacementRules(const SettingsFile& file);

// The rules dialog's list at opening: "find-->replacement" per stored rule,
// leaving out a line that an earlier line already begins with (letter case
// ignored), as the list box's own prefix search does.
std::vector<std::string> ruleListLines(const SettingsFile& file);

// Whether some line of `lines` begins with `text`, ASCII letter case ignored.
bool listHasLineStartingWith(const std::vector<std::string>& lines, std::string_view text);

// The rules dialog's OK. With `enabled`, each line split at its first "-->"
// becomes rule 1, 2, ... (lines without "-->" are dropped), then "Count" and
// "NeedReplace" = 1 are written, all in one rewrite; keys of rules beyond the
// new count stay in the file, ignored. Without `enabled` only
// "NeedReplace" = 0 is written and the stored rules stay.
bool saveReplacementRules(SettingsFile& file, bool enabled, const std::vector<std::string>& lines);

}  // namespace orv
