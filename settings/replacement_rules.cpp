#include "settings/replacement_rules.h"

#include <algorithm>
#include <set>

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

std::string readRulePart(const SettingsSnapshot& file, const std::string& key) {
    return file.readString(settings_key::replaceVavaza, key, "", ruleFieldSize);
}

// The n of a key "S<n>" as "S%d" writes it (letter case aside), 0 for any
// other key.
int findKeyNumber(std::string_view key) {
    if (key.size() < 2 || key.size() > 11 || (key[0] != 'S' && key[0] != 's') || key[1] == '0')
        return 0;
    long long n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= 2147483647 ? static_cast<int>(n) : 0;
}

// Calls `use(find, replacement)` for every stored rule with a find text, in
// the order of their numbers from 1 to "Count". Only numbers whose "S" key
// exists are visited, so a huge "Count" costs nothing.
template <typename Use>
void forEachStoredRule(const SettingsFile& settings, Use use) {
    const SettingsSnapshot file = settings.snapshot();
    const int count =
        file.readInt(settings_key::ruleCount.section, settings_key::ruleCount.name, 0);
    std::vector<int> numbers;
    for (std::string_view key : file.keys(settings_key::replaceVavaza)) {
        const int n = findKeyNumber(key);
        if (n >= 1 && n <= count) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    for (int i : numbers) {
        std::string find = readRulePart(file, findKey(i));
        if (find.empty()) continue;
        use(std::move(find), readRulePart(file, replacementKey(i)));
    }
}

// The line with its ASCII letters in lower case, as the list box compares.
std::string foldedLine(std::string_view line) {
    std::string folded(line);
    gbk::toLowerAscii(folded);
    return folded;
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
    // The lines so far, folded and sorted: the lines beginning with a text
    // follow right after it in this order, so one search finds them.
    std::set<std::string> folded;
    forEachStoredRule(file, [&](const std::string& find, const std::string& replacement) {
        std::string line = find + std::string(arrow) + replacement;
        std::string key = foldedLine(line);
        const auto next = folded.lower_bound(key);
        if (next != folded.end() && next->starts_with(key)) return;
        folded.insert(next, std::move(key));
        lines.push_back(std::move(line));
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
