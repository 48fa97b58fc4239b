#include "text/gbk.h"

#include <cstring>

#include "text/ascii.h"

namespace orv::gbk {

std::size_t find(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from <= text.size() ? from : npos;
    const std::size_t n = needle.size();
    const char first = needle[0];
    std::size_t i = from;
    if (n == 1 && !isLeadByte(first)) {
        // One byte below 0x80 (a "." of the phrase texts, a line end): found
        // by memchr, and taken where it starts a character. The run of lead
        // bytes right before it starts a character (after a byte below 0x80
        // or at `from`, which a character cannot straddle), and its bytes
        // pair off from there: an odd run makes the found byte the second
        // byte of a pair.
        while (i < text.size()) {
            const void* hit = std::memchr(text.data() + i, first, text.size() - i);
            if (!hit) return npos;
            const std::size_t at =
                static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
            std::size_t run = 0;
            while (at - run > i && isLeadByte(text[at - run - 1]))
                ++run;
            if (run % 2 == 0) return at;
            i = at + 1;
        }
        return npos;
    }
    if (n == 1) {
        while (i < text.size()) {
            if (text[i] == first) return i;
            i += charLength(text, i);
        }
        return npos;
    }
    while (i + n <= text.size()) {
        if (text[i] == first && std::memcmp(text.data() + i, needle.data(), n) == 0) return i;
        i += charLength(text, i);
    }
    return npos;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::size_t pos = find(text, from);
    if (pos == npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (pos != npos) {
        out.append(text, copied, pos - copied);
        out.append(to);
        copied = pos + from.size();
        pos = find(text, from, copied);
    }
    out.append(text, copied, npos);
    text.swap(out);
}

std::string_view trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b]))
        ++b;
    while (e > b && isSpace(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

void trimInPlace(std::string& text) {
    std::string_view t = trim(text);
    if (t.size() == text.size()) return;
    std::size_t start = static_cast<std::size_t>(t.data() - text.data());
    text.erase(start + t.size());
    text.erase(0, start);
}

namespace {
template <typename F>
void mapAscii(std::string& text, F f) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = charLength(text, i);
        if (len == 1 && !isLeadByte(text[i])) text[i] = f(text[i]);
        i += len;
    }
}
}  // namespace

void toUpperAscii(std::string& text) {
    mapAscii(text, ascii::toUpper);
}

void toLowerAscii(std::string& text) {
    mapAscii(text, ascii::toLower);
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t len = charLength(a, i);
        if (len == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
        } else {
            if (ascii::toLower(a[i]) != ascii::toLower(b[i])) return false;
        }
        i += len;
    }
    return true;
}

}  // namespace orv::gbk
