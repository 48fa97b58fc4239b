#include "platform/text_codec.h"

#include <iconv.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace orv {

namespace {

// GBK's user-defined areas, in the order placeholders are handed out. The first
// two have second bytes of 0xA1 and above; the third is used only when a text
// holds more distinct characters outside GBK than those two can take.
struct CodeRange {
    unsigned leadFirst, leadLast, trailFirst, trailLast;
};
constexpr CodeRange kPlaceholderRanges[] = {
    {0xAA, 0xAF, 0xA1, 0xFE},
    {0xF8, 0xFE, 0xA1, 0xFE},
    {0xA1, 0xA7, 0x40, 0xA0},
};

bool inRange(const CodeRange& r, unsigned code) {
    const unsigned lead = code >> 8, trail = code & 0xFF;
    return lead >= r.leadFirst && lead <= r.leadLast && trail >= r.trailFirst &&
           trail <= r.trailLast && trail != 0x7F;
}

bool isPlaceholderCode(unsigned code) {
    for (const CodeRange& r : kPlaceholderRanges)
        if (inRange(r, code)) return true;
    return false;
}

// Both directions as flat tables, built once from iconv's GBK.
struct Tables {
    std::vector<std::uint16_t> unicodeToGbk;  // by BMP code point; 0 = not in GBK
    // By GBK code: the UTF-8 bytes (low byte first) and their count in the top
    // byte (kPlaceholderCode added for codes that may be placeholders); 0 = no
    // character. Every GBK character is in the BMP: 2 or 3 bytes.
    std::vector<std::uint32_t> gbkToUtf8;
};
constexpr std::uint32_t kPlaceholderCode = 1u << 30;

void appendUtf8(std::string& out, std::uint32_t cp);

std::uint32_t packUtf8(std::uint32_t cp) {
    if (cp >= 0x10000) return 0;
    std::string bytes;
    appendUtf8(bytes, cp);
    std::uint32_t packed = static_cast<std::uint32_t>(bytes.size()) << 24;
    for (std::size_t k = 0; k < bytes.size(); ++k)
        packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
    return packed;
}

// The code points iconv gives every two-byte code of one lead byte (trail
// bytes 0x40 to 0xFE), 0 where it has none. One call converts the whole row;
// a code it rejects is skipped and the call resumes after it.
std::array<std::uint32_t, 256> convertRow(iconv_t cd, unsigned lead) {
    std::array<std::uint32_t, 256> cps{};
    char src[2 * 191];
    unsigned trails[191];
    std::size_t count = 0;
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
        src[2 * count] = static_cast<char>(lead);
        src[2 * count + 1] = static_cast<char>(trail);
        trails[count++] = trail;
    }
    std::size_t done = 0;
    while (done < count) {
        char* inp = src + 2 * done;
        std::size_t inLeft = 2 * (count - done);
        std::uint32_t dst[191];
        char* outp = reinterpret_cast<char*>(dst);
        std::size_t outLeft = sizeof dst;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        // Every code that went through gave exactly one code point.
        const std::size_t converted = (sizeof dst - outLeft) / 4;
        const std::size_t consumed = (2 * (count - done) - inLeft) / 2;
        if (converted == consumed)
            for (std::size_t k = 0; k < converted; ++k)
                cps[trails[done + k]] = dst[k];
        done += consumed;
        if (rc == static_cast<std::size_t>(-1) || inLeft != 0) ++done;  // skip the rejected code
    }
    return cps;
}

// The private-use code point that Windows and GB18030 give a code of GBK's
// user-defined areas (AAA1 -> U+E000, F8A1 -> U+E234, A140 -> U+E4C6), so a
// GBK text that uses them loses nothing on its way out. 0 for other codes.
std::uint32_t userDefinedCodePoint(unsigned code) {
    const unsigned lead = code >> 8, trail = code & 0xFF;
    if (inRange(kPlaceholderRanges[0], code)) return 0xE000 + (lead - 0xAA) * 94 + (trail - 0xA1);
    if (inRange(kPlaceholderRanges[1], code)) return 0xE234 + (lead - 0xF8) * 94 + (trail - 0xA1);
    if (inRange(kPlaceholderRanges[2], code))
        return 0xE4C6 + (lead - 0xA1) * 96 + (trail - 0x40) - (trail > 0x7F ? 1 : 0);
    return 0;
}

Tables buildTables() {
    Tables t;
    t.unicodeToGbk.assign(0x10000, 0);
    t.gbkToUtf8.assign(0x10000, 0);
    iconv_t cd = iconv_open("UTF-32LE", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return t;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        const std::array<std::uint32_t, 256> row = convertRow(cd, lead);
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const unsigned code = (lead << 8) | trail;
            if (trail == 0x7F) continue;
            if (isPlaceholderCode(code)) {
                t.gbkToUtf8[code] = packUtf8(userDefinedCodePoint(code)) | kPlaceholderCode;
                continue;
            }
            const std::uint32_t cp = row[trail];
            // Private-use code points stay out: they travel as placeholders.
            if (cp < 0x80 || (cp >= 0xE000 && cp <= 0xF8FF)) continue;
            t.gbkToUtf8[code] = packUtf8(cp);
            if (cp < 0x10000 && t.unicodeToGbk[cp] == 0)
                t.unicodeToGbk[cp] = static_cast<std::uint16_t>(code);
        }
    }
    iconv_close(cd);
    return t;
}

const Tables& tables() {
    static const Tables t = buildTables();
    return t;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence at `i` (1..4) and its code point,
// or 0 when the bytes there are not well-formed UTF-8.
inline std::size_t decodeUtf8(std::string_view s, std::size_t i, std::uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Chinese text is mostly three-byte sequences: take them first.
    if (b0 >= 0xE1 && b0 <= 0xEC && i + 2 < s.size()) {
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        const auto b2 = static_cast<unsigned char>(s[i + 2]);
        if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
            cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            return 3;
        }
    }
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    std::uint32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Appends to a string through a small buffer, so that writing a character
// costs a few stores rather than a call.
class ChunkWriter {
  public:
    explicit ChunkWriter(std::string& out) : out_(out) {}
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    void put(char a) {
        room(1);
        buf_[n_++] = a;
    }
    void put(char a, char b) {
        room(2);
        buf_[n_++] = a;
        buf_[n_++] = b;
    }
    void put(char a, char b, char c) {
        room(3);
        buf_[n_++] = a;
        buf_[n_++] = b;
        buf_[n_++] = c;
    }
    // Where at least `k` more bytes can be written; advance() keeps them.
    char* room(std::size_t k) {
        if (n_ + k > sizeof buf_) flush();
        return buf_ + n_;
    }
    void advance(std::size_t k) { n_ += k; }
    void put(std::string_view text) {
        flush();
        out_.append(text);
    }
    void flush() {
        out_.append(buf_, n_);
        n_ = 0;
    }

  private:
    std::string& out_;
    char buf_[4096];
    std::size_t n_ = 0;
};

// Every placeholder code, in the order they are handed out.
const std::vector<std::uint16_t>& placeholderCodes() {
    static const std::vector<std::uint16_t> codes = [] {
        std::vector<std::uint16_t> all;
        for (const CodeRange& r : kPlaceholderRanges)
            for (unsigned lead = r.leadFirst; lead <= r.leadLast; ++lead)
                for (unsigned trail = r.trailFirst; trail <= r.trailLast; ++trail)
                    if (trail != 0x7F) all.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
        return all;
    }();
    return codes;
}

class PlaceholderPool {
  public:
    PlaceholderPool(Placeholders& map, PlaceholderShare share) : map_(map) {
        const std::size_t total = placeholderCodes().size();
        const std::size_t count = share.count == 0 ? 1 : share.count;
        next_ = total * share.index / count;
        end_ = total * (share.index + 1) / count;
    }

    // The code standing for `text`; the same text always gets the same code.
    // 0 when every placeholder of the share is taken.
    unsigned codeFor(std::string_view text) {
        auto it = byText_.find(std::string(text));
        if (it != byText_.end()) return it->second;
        if (next_ >= end_) return 0;
        const unsigned code = placeholderCodes()[next_++];
        byText_.emplace(std::string(text), code);
        map_.emplace(code, std::string(text));
        return code;
    }

  private:
    Placeholders& map_;
    std::unordered_map<std::string, unsigned> byText_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};

bool isAscii8(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return (word & 0x8080808080808080ull) == 0;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = kOnes << 7;

// The high bit set in the lowest byte of `word` equal to `c` (higher bytes
// may be marked wrongly: only the lowest mark counts).
std::uint64_t markByte(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return (x - kOnes) & ~x & kHighs;
}

// Copies the ASCII bytes at `text` (eight are readable) up to the first that
// is not ASCII or is `stop` (when `useStop`); returns how many were copied.
std::size_t copyAscii8(const char* text, bool useStop, char stop, ChunkWriter& out) {
    std::uint64_t word;
    std::memcpy(&word, text, 8);
    std::uint64_t marks = word & kHighs;
    if (useStop) marks |= markByte(word, stop);
    std::memcpy(out.room(8), &word, 8);
    const std::size_t k = marks ? static_cast<std::size_t>(std::countr_zero(marks)) / 8 : 8;
    out.advance(k);
    return k;
}

// Length of the run of ASCII bytes starting at `i`, checked eight at a time.
std::size_t asciiRun(std::string_view s, std::size_t i) {
    const std::size_t start = i;
    while (i + 8 <= s.size() && isAscii8(s.data() + i))
        i += 8;
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i - start;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    std::uint32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        i += asciiRun(text, i);
        if (i >= text.size()) break;
        std::size_t len = decodeUtf8(text, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

GbkText utf8ToGbk(std::string_view utf8, PlaceholderShare share) {
    GbkText result;
    appendUtf8AsGbk(utf8, result, share);
    return result;
}

void appendUtf8AsGbk(std::string_view utf8, GbkText& result, PlaceholderShare share,
                     bool crLfLineEnds) {
    const Tables& t = tables();
    result.bytes.reserve(result.bytes.size() + utf8.size());
    PlaceholderPool pool(result.placeholders, share);
    ChunkWriter out(result.bytes);
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        if (i + 8 <= n) {
            const std::size_t k = copyAscii8(utf8.data() + i, crLfLineEnds, '\n', out);
            i += k;
            if (k == 8) continue;
        }
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            // Only an ASCII CR gives a CR byte: the second byte of a GBK code is 0x40 or more.
            if (b0 == '\n' && crLfLineEnds && (i == 0 || utf8[i - 1] != '\r')) out.put('\r');
            out.put(static_cast<char>(b0));
            ++i;
            continue;
        }
        // Chinese comes in runs: stay here while the characters are no ASCII.
        do {
            std::uint32_t cp;
            std::size_t len = decodeUtf8(utf8, i, cp);
            // A stray byte travels as a placeholder too, so it comes back unchanged.
            if (len == 0) {
                result.validUtf8 = false;
                len = 1;
            }
            const std::uint16_t code = len > 1 && cp < 0x10000 ? t.unicodeToGbk[cp] : 0;
            const unsigned use = code != 0 ? code : pool.codeFor(utf8.substr(i, len));
            if (use == 0) {
                result.complete = false;
                out.put('?');
            } else {
                out.put(static_cast<char>(use >> 8), static_cast<char>(use & 0xFF));
            }
            i += len;
        } while (i < n && static_cast<unsigned char>(utf8[i]) >= 0x80);
    }
    out.flush();
}

std::string gbkToUtf8(std::string_view gbk, const Placeholders& placeholders) {
    std::string result;
    appendGbkAsUtf8(gbk, placeholders, false, result);
    return result;
}

void appendGbkAsUtf8(std::string_view gbk, const Placeholders& placeholders, bool lfLineEnds,
                     std::string& result) {
    const Tables& t = tables();
    result.reserve(result.size() + gbk.size() + gbk.size() / 2);
    ChunkWriter out(result);
    const std::size_t n = gbk.size();
    // A CR that toLf would drop.
    auto dropped = [&](std::size_t i) {
        return lfLineEnds && gbk[i] == '\r' && i + 1 < n && gbk[i + 1] == '\n';
    };
    for (std::size_t i = 0; i < n;) {
        if (i + 8 <= n) {
            const std::size_t k = copyAscii8(gbk.data() + i, lfLineEnds, '\r', out);
            i += k;
            if (k == 8) continue;
        }
        const auto b0 = static_cast<unsigned char>(gbk[i]);
        if (b0 < 0x80) {
            if (!dropped(i)) out.put(static_cast<char>(b0));
            ++i;
            continue;
        }
        // The second byte is the next one once dropped CRs are gone.
        const std::size_t second = i + 1 < n && dropped(i + 1) ? i + 2 : i + 1;
        if (second >= n) {
            out.put('\xEF', '\xBF', '\xBD');  // U+FFFD
            break;
        }
        const unsigned code = (b0 << 8) | static_cast<unsigned char>(gbk[second]);
        i = second + 1;
        const std::uint32_t packed = t.gbkToUtf8[code];
        if ((packed & kPlaceholderCode) && !placeholders.empty()) {
            auto it = placeholders.find(code);
            if (it != placeholders.end()) {
                out.put(it->second);
                continue;
            }
        }
        const std::size_t length = (packed >> 24) & 3;
        if (length == 0) {
            out.put('\xEF', '\xBF', '\xBD');  // U+FFFD
            continue;
        }
        char* at = out.room(3);
        at[0] = static_cast<char>(packed);
        at[1] = static_cast<char>(packed >> 8);
        at[2] = static_cast<char>(packed >> 16);
        out.advance(length);
    }
    out.flush();
}

GbkText decodeInput(std::string_view bytes, InputEncoding encoding) {
    if (encoding != InputEncoding::gbk) {
        GbkText text = utf8ToGbk(bytes);
        if (text.validUtf8 || encoding == InputEncoding::utf8) return text;
    }
    return GbkText{std::string(bytes), {}};
}

}  // namespace orv
