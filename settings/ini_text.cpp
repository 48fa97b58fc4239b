#include "settings/ini_text.h"

#include <cstddef>

#include "text/gbk.h"

namespace orv {

namespace {

constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

struct Line {
    std::size_t begin;  // first byte of the content
    std::size_t end;    // one past the content, before CR LF or LF
    std::size_t next;   // first byte of the next line
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = text.starts_with(utf8Bom) ? utf8Bom.size() : 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (end > pos && text[end - 1] == '\r') --end;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view content(std::string_view text, const Line& line) {
    return text.substr(line.begin, line.end - line.begin);
}

std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimBlanks(line);
    if (!line.starts_with('[')) return std::nullopt;
    line.remove_prefix(1);
    return trimBlanks(line.substr(0, line.find(']')));
}

// Offset of the "=" of a key line, when the line is one and names `key`.
std::optional<std::size_t> keyEquals(std::string_view line, std::string_view key) {
    std::string_view lead = trimBlanks(line);
    if (lead.empty() || lead[0] == ';' || lead[0] == '#' || lead[0] == '[') return std::nullopt;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    if (!gbk::equalsIgnoreAsciiCase(trimBlanks(line.substr(0, eq)), key)) return std::nullopt;
    return eq;
}

struct SectionRange {
    std::size_t header;  // index of the header line
    std::size_t end;     // index of the next header, or the line count
};

std::optional<SectionRange> findSection(std::string_view text, const std::vector<Line>& lines,
                                        std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = sectionName(content(text, lines[i]));
        if (!name || !gbk::equalsIgnoreAsciiCase(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(content(text, lines[end])))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

struct KeyHit {
    const Line* line;
    std::size_t equals;  // offset of "=" within the line's content
};

std::optional<KeyHit> findKey(std::string_view text, const std::vector<Line>& lines,
                              const SectionRange& range, std::string_view key) {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        if (auto eq = keyEquals(content(text, lines[i]), key)) return KeyHit{&lines[i], *eq};
    }
    return std::nullopt;
}

constexpr bool isQuote(char c) {
    return c == '"' || c == '\'';
}

std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string quoteIfNeeded(std::string_view value) {
    bool needed = !value.empty() && (isBlank(value.front()) || isBlank(value.back()) ||
                                     unquote(value).size() != value.size());
    return needed ? "\"" + std::string(value) + "\"" : std::string(value);
}

std::string_view lineEnd(std::string_view text) {
    std::size_t lf = text.find('\n');
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// What ends the text's last line before a line is added after it: nothing
// when it has its line end, the LF when a CR is there without one (the CR is
// already read as the line's end, and a second one would join its value),
// else a whole line end.
std::string_view lastLineEnd(std::string_view text, std::string_view eol) {
    if (text.empty() || text.ends_with('\n')) return {};
    return text.ends_with('\r') ? "\n" : eol;
}

}  // namespace

IniEdit iniEdit(std::string_view text, std::string_view section, std::string_view key,
                std::string_view value) {
    const std::vector<Line> lines = splitLines(text);
    const std::string_view eol = lineEnd(text);
    const std::string stored = quoteIfNeeded(value);
    auto range = findSection(text, lines, section);
    if (!range) {
        std::string added(lastLineEnd(text, eol));
        added.append("[").append(section).append("]").append(eol);
        added.append(key).append("=").append(stored).append(eol);
        return {text.size(), 0, std::move(added)};
    }
    if (auto hit = findKey(text, lines, *range, key)) {
        std::size_t valueStart = hit->line->begin + hit->equals + 1;
        while (valueStart < hit->line->end && isBlank(text[valueStart]))
            ++valueStart;
        return {valueStart, hit->line->end - valueStart, stored};
    }
    std::size_t last = range->header;
    for (std::size_t i = range->header + 1; i < range->end; ++i)
        if (!trimBlanks(content(text, lines[i])).empty()) last = i;
    const Line& after = lines[last];
    std::string added(after.next == text.size() ? lastLineEnd(text, eol) : std::string_view());
    added.append(key).append("=").append(stored).append(eol);
    return {after.next, 0, std::move(added)};
}

namespace {

std::string setIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    const IniEdit edit = iniEdit(text, section, key, value);
    std::string out(text);
    out.replace(edit.at, edit.length, edit.with);
    return out;
}

// A name with its ASCII letters in lower case: two names compare equal as
// the look-ups compare them exactly when their folded forms are equal.
std::string folded(std::string_view name) {
    std::string out(name);
    gbk::toLowerAscii(out);
    return out;
}

}  // namespace

std::optional<std::string_view> findIniValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
    const std::vector<Line> lines = splitLines(text);
    auto range = findSection(text, lines, section);
    if (!range) return std::nullopt;
    auto hit = findKey(text, lines, *range, key);
    if (!hit) return std::nullopt;
    std::string_view line = content(text, *hit->line);
    return unquote(trimBlanks(line.substr(hit->equals + 1)));
}

IniValues::IniValues(std::string_view text) {
    Section* current = nullptr;  // null outside a section, or in a repeated one
    for (const Line& l : splitLines(text)) {
        const std::string_view line = content(text, l);
        if (const auto name = sectionName(line)) {
            const auto [it, added] = sections_.try_emplace(folded(*name));
            current = added ? &it->second : nullptr;
            continue;
        }
        if (!current) continue;
        const std::string_view lead = trimBlanks(line);
        if (lead.empty() || lead[0] == ';' || lead[0] == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trimBlanks(line.substr(0, eq));
        if (current->values.try_emplace(folded(key), unquote(trimBlanks(line.substr(eq + 1))))
                .second)
            current->keys.push_back(key);
    }
}

std::optional<std::string_view> IniValues::find(std::string_view section,
                                                std::string_view key) const {
    const auto s = sections_.find(folded(section));
    if (s == sections_.end()) return std::nullopt;
    const auto v = s->second.values.find(folded(key));
    if (v == s->second.values.end()) return std::nullopt;
    return v->second;
}

const std::vector<std::string_view>& IniValues::keys(std::string_view section) const {
    static const std::vector<std::string_view> none;
    const auto s = sections_.find(folded(section));
    return s == sections_.end() ? none : s->second.keys;
}

std::string setIniValues(std::string_view text, std::string_view section,
                         const std::vector<IniEntry>& entries) {
    std::string out(text);
    for (const auto& [key, value] : entries)
        out = setIniValue(out, section, key, value);
    return out;
}

}  // namespace orv
