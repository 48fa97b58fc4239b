// A small check that a text is well-formed XML 1.0, as the package parts
// the exports write use it: a declaration, elements with quoted
// attributes, text with the five entities and character references, one
// root. Every character must be one XML allows, in well-formed UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::fuzz {

namespace xml_detail {

// The character at `i` if it is well-formed UTF-8 that XML allows: its
// length, else 0.
inline std::size_t allowedChar(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = b(0);
    const std::size_t n = lead < 0x80   ? 1
                          : lead < 0xC2 ? 0
                          : lead < 0xE0 ? 2
                          : lead < 0xF0 ? 3
                          : lead < 0xF5 ? 4
                                        : 0;
    if (n == 0 || i + n > s.size()) return 0;
    char32_t cp = n == 1 ? lead : lead & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
    if (cp < 0x20 && cp != 0x9 && cp != 0xA && cp != 0xD) return 0;
    return cp == 0xFFFE || cp == 0xFFFF ? 0 : n;
}

inline bool nameChar(char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           (!first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
}

inline std::size_t name(std::string_view s, std::size_t i) {
    std::size_t e = i;
    while (e < s.size() && nameChar(s[e], e == i))
        ++e;
    return e;
}

// An entity or character reference at `i` ('&'): the index after it, or 0.
inline std::size_t reference(std::string_view s, std::size_t i) {
    const std::size_t semi = s.find(';', i);
    if (semi == std::string_view::npos) return 0;
    const std::string_view r = s.substr(i + 1, semi - i - 1);
    if (r == "amp" || r == "lt" || r == "gt" || r == "quot" || r == "apos") return semi + 1;
    if (r.size() < 2 || r[0] != '#') return 0;
    const bool hex = r[1] == 'x';
    const std::string_view digits = r.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 6) return 0;
    char32_t cp = 0;
    for (char c : digits) {
        const int d = c >= '0' && c <= '9'          ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : -1;
        if (d < 0) return 0;
        cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(d);
    }
    const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD ||
                         (cp >= 0x20 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp < 0xE000) &&
                          cp != 0xFFFE && cp != 0xFFFF);
    return allowed ? semi + 1 : 0;
}

inline bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace xml_detail

inline bool wellFormedXml(std::string_view s) {
    using namespace xml_detail;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = allowedChar(s, i);
        if (n == 0) return false;
        i += n;
    }
    std::size_t i = 0;
    if (s.substr(0, 5) == "<?xml") {
        const std::size_t end = s.find("?>");
        if (end == std::string_view::npos) return false;
        i = end + 2;
    }
    std::vector<std::string_view> open;
    bool rootSeen = false;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '<') {
            const bool closing = i + 1 < s.size() && s[i + 1] == '/';
            const std::size_t start = i + (closing ? 2 : 1);
            const std::size_t end = name(s, start);
            if (end == start) return false;
            const std::string_view tag = s.substr(start, end - start);
            i = end;
            if (closing) {
                while (i < s.size() && space(s[i]))
                    ++i;
                if (i >= s.size() || s[i] != '>' || open.empty() || open.back() != tag)
                    return false;
                open.pop_back();
                ++i;
                continue;
            }
            if (open.empty() && rootSeen) return false;
            rootSeen = true;
            std::vector<std::string_view> attributes;
            for (;;) {
                const std::size_t before = i;
                while (i < s.size() && space(s[i]))
                    ++i;
                if (i >= s.size()) return false;
                if (s[i] == '>' || s.substr(i, 2) == "/>") break;
                if (i == before) return false;  // a blank must part attributes
                const std::size_t a = name(s, i);
                if (a == i) return false;
                for (std::string_view seen : attributes)
                    if (seen == s.substr(i, a - i)) return false;
                attributes.push_back(s.substr(i, a - i));
                i = a;
                if (i + 1 >= s.size() || s[i] != '=' || (s[i + 1] != '"' && s[i + 1] != '\''))
                    return false;
                const char quote = s[i + 1];
                i += 2;
                while (i < s.size() && s[i] != quote) {
                    if (s[i] == '<') return false;
                    if (s[i] == '&') {
                        const std::size_t r = reference(s, i);
                        if (r == 0) return false;
                        i = r;
                    } else {
                        ++i;
                    }
                }
                if (i >= s.size()) return false;
                ++i;
            }
            if (s[i] == '/') {
                i += 2;
            } else {
                open.push_back(tag);
                ++i;
            }
        } else if (c == '&') {
            const std::size_t r = reference(s, i);
            if (r == 0) return false;
            i = r;
        } else {
            if (open.empty() && !space(c)) return false;
            if (s.substr(i, 3) == "]]>") return false;
            ++i;
        }
    }
    return rootSeen && open.empty();
}

}  // namespace orv::fuzz
