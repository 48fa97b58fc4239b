#include "settings/replacement_rules.h"

#include "settings/settings_keys.h"
#include "text/gbk.h"

namespace orv {

namespace {

constexpr std::string_view arrow = "-->";

std::string findKey(int n) {
    return "S" + std::to_string(n);
}
std::string replacementKey(int n) {
    return "D" + std::to_string(n);
}

std::string readRulePart(const SettingsFile& file, const std::string& key) {
    return file.readString(settings_key::replaceVavaza, key, "", ruleFieldSize);
}

// Calls `use(find, replacement)` for every stored rule with a find text.
template <typename Use>
void forEachStoredRule(const SettingsFile& file, Use use) {
    const int count =
        file.readInt(settings_key::ruleCount.section, settings_key::ruleCount.name, 0);
    for (int i = 1; i <= count; ++i) {
        std::string find = readRulePart(file, findKey(i));
        if (find.empty()) continue;
        use(std::move(find), readRulePart(file, replacementKey(i)));
    }
}

}  // namespace

ReplacementSettings loadReplacementRules(const SettingsFile& file) {
    ReplacementSettings loaded;
    loaded.replacementOn =
        file.readInt(settings_key::needReplace.section, settings_key::needReplace.name, 0) != 0;
    forEachStoredRule(file, [&](std::string find, std::string replacement) {
        loaded.rules.push_back(std::move(find));
        loaded.rules.push_back(std::move(replacement));
    });
    return loaded;
}

std::vector<std::string> ruleListLines(const SettingsFile& file) {
    std::vector<std::string> lines;
    forEachStoredRule(file, [&](const std::string& find, const std::string& replacement) {
        std::string line = find + std::string(arrow) + replacement;
        if (!listHasLineStartingWith(lines, line)) lines.push_back(std::move(line));
    });
    return lines;
}

bool listHasLineStartingWith(const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& line : lines) {
        std::string_view head = std::string_view(line).substr(0, text.size());
        if (head.size() == text.size() && gbk::equalsIgnoreAsciiCase(head, text)) return true;
    }
    return false;
}

bool saveReplacementRules(SettingsFile& file, bool enabled, const std::vector<std::string>& lines) {
    namespace k = settings_key;
    if (!enabled) return file.writeInt(k::needReplace.section, k::needReplace.name, 0);
    std::vector<IniEntry> entries;
    int n = 0;
    for (const std::string& line : lines) {
        std::size_t at = gbk::find(line, arrow);
        if (at == gbk::npos) continue;
        ++n;
        entries.emplace_back(findKey(n), line.substr(0, at));
        entries.emplace_back(replacementKey(n), line.substr(at + arrow.size()));
    }
    entries.emplace_back(k::ruleCount.name, std::to_string(n));
    entries.emplace_back(k::needReplace.name, "1");
    return file.writeEntries(k::replaceVavaza, entries);
}

}  // namespace orv
