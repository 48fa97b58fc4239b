#include "codec/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "text/ascii.h"
#include "text/gbk.h"
#include "text/marked_capitals.h"
#include "text/utf8.h"

namespace orv {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// GBK's user-defined areas. Their codes are private-use characters to
// Windows and GB18030 (AAA1 -> U+E000, F8A1 -> U+E234, A140 -> U+E4C6).
struct CodeRange {
    unsigned leadFirst, leadLast, trailFirst, trailLast;
};
constexpr CodeRange kUserDefined[] = {
    {0xAA, 0xAF, 0xA1, 0xFE},
    {0xF8, 0xFE, 0xA1, 0xFE},
    {0xA1, 0xA7, 0x40, 0xA0},
};
// The areas placeholders come from: those whose lead byte is below the
// hanzi rows, so that word segmentation takes every placeholder for a symbol.
constexpr CodeRange kPlaceholderRanges[] = {kUserDefined[0], kUserDefined[2]};

bool inRange(const CodeRange& r, unsigned code) {
    const unsigned lead = code >> 8, trail = code & 0xFF;
    return lead >= r.leadFirst && lead <= r.leadLast && trail >= r.trailFirst &&
           trail <= r.trailLast && trail != 0x7F;
}

using gbk::isPairLead;
using gbk::isPairTrail;

std::uint32_t userDefinedCodePoint(unsigned code) {
    const unsigned lead = code >> 8, trail = code & 0xFF;
    if (inRange(kUserDefined[0], code)) return 0xE000 + (lead - 0xAA) * 94 + (trail - 0xA1);
    if (inRange(kUserDefined[1], code)) return 0xE234 + (lead - 0xF8) * 94 + (trail - 0xA1);
    if (inRange(kUserDefined[2], code))
        return 0xE4C6 + (lead - 0xA1) * 96 + (trail - 0x40) - (trail > 0x7F ? 1 : 0);
    return 0;
}

constexpr bool isPrivateUse(std::uint32_t cp) {
    return cp >= 0xE000 && cp <= 0xF8FF;
}

// Every placeholder code in the order they are handed out: the first
// kPlaceholdersPerText to texts, the rest to lasting texts.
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
static_assert(kPlaceholdersPerText < 564 + 672);

// By GBK code: the UTF-8 bytes (low byte first), their count in bits 24-25
// and the flags below; 0 = no character. Every GBK character is in the BMP.
constexpr std::uint32_t kPlaceholderCode = 1u << 30;  // a text's placeholder
constexpr std::uint32_t kLastingCode = 1u << 31;      // a lasting text's placeholder
constexpr std::uint32_t kPrivateCode = 1u << 29;      // its character is private-use

struct Tables {
    std::vector<std::uint16_t> unicodeToGbk;  // by BMP code point; 0 = not in GBK
    std::vector<std::uint32_t> gbkToUtf8;     // by GBK code, as above
    std::vector<std::uint16_t> lastingIndex;  // by GBK code, for kLastingCode codes
};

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

Tables buildTables() {
    Tables t;
    t.unicodeToGbk.assign(0x10000, 0);
    t.gbkToUtf8.assign(0x10000, 0);
    t.lastingIndex.assign(0x10000, 0);
    const std::vector<std::uint16_t>& codes = placeholderCodes();
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const bool lasting = k >= kPlaceholdersPerText;
        t.gbkToUtf8[codes[k]] = lasting ? kLastingCode : kPlaceholderCode;
        if (lasting)
            t.lastingIndex[codes[k]] = static_cast<std::uint16_t>(k - kPlaceholdersPerText);
    }
    iconv_t cd = iconv_open("UTF-32LE", "GBK");
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        std::array<std::uint32_t, 256> row{};
        if (cd != reinterpret_cast<iconv_t>(-1)) row = convertRow(cd, lead);
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const unsigned code = (lead << 8) | trail;
            if (trail == 0x7F) continue;
            std::uint32_t& packed = t.gbkToUtf8[code];
            if (const std::uint32_t user = userDefinedCodePoint(code)) {
                packed |= packUtf8(user) | kPrivateCode;
                continue;
            }
            const std::uint32_t cp = row[trail];
            if (cp < 0x80 || cp >= 0x10000) continue;
            // Private-use code points travel as placeholders, never as codes.
            if (isPrivateUse(cp)) {
                packed = packUtf8(cp) | kPrivateCode;
                continue;
            }
            packed = packUtf8(cp);
            if (t.unicodeToGbk[cp] == 0) t.unicodeToGbk[cp] = static_cast<std::uint16_t>(code);
        }
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    // Codes GBK leaves empty, used by the engine for the capital marked
    // vowels: they travel both ways like any GBK character.
    for (const MarkedCapital& c : kMarkedCapitals) {
        t.gbkToUtf8[c.code] = packUtf8(c.codePoint);
        if (t.unicodeToGbk[c.codePoint] == 0)
            t.unicodeToGbk[c.codePoint] = static_cast<std::uint16_t>(c.code);
    }
    return t;
}

const Tables& tables() {
    static const Tables t = buildTables();
    return t;
}

// The GBK code of a private-use character, 0 when GBK has none.
unsigned privateUseCode(std::uint32_t cp) {
    static const std::vector<std::uint16_t> codes = [] {
        std::vector<std::uint16_t> byCp(0xF900 - 0xE000, 0);
        const Tables& t = tables();
        for (unsigned code = 0x8100; code <= 0xFEFE; ++code) {
            const std::uint32_t packed = t.gbkToUtf8[code];
            if (!(packed & kPrivateCode)) continue;
            // Three bytes EE-EF xx xx.
            const std::uint32_t cp =
                ((packed & 0x0F) << 12) | (((packed >> 8) & 0x3F) << 6) | ((packed >> 16) & 0x3F);
            if (isPrivateUse(cp) && byCp[cp - 0xE000] == 0)
                byCp[cp - 0xE000] = static_cast<std::uint16_t>(code);
        }
        return byCp;
    }();
    return isPrivateUse(cp) ? codes[cp - 0xE000] : 0;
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

// Bytes of the broken sequence at `i` (not well-formed UTF-8) that make one
// U+FFFD: the longest start of a well-formed sequence there, at least one
// byte. `cut` is set when those bytes run to the end of `s` and more bytes
// could make them whole.
std::size_t brokenUtf8Length(std::string_view s, std::size_t i, bool* cut = nullptr) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    }
    std::size_t k = 1;
    for (; k < len && i + k < s.size(); ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < lo || b > hi) break;
        lo = 0x80, hi = 0xBF;
    }
    if (cut) *cut = len > 0 && i + k == s.size() && k < len;
    return k;
}

// Appends to a string through a small buffer, so that writing a character
// costs a few stores rather than a call.
class ChunkWriter {
  public:
    explicit ChunkWriter(std::string& out) : out_(out) {}
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;
    ~ChunkWriter() { flush(); }

    void put(char a) {
        room(1);
        buf_[n_++] = a;
    }
    void put(char a, char b) {
        room(2);
        buf_[n_++] = a;
        buf_[n_++] = b;
    }
    void putCode(unsigned code) {
        put(static_cast<char>(code >> 8), static_cast<char>(code & 0xFF));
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
    // Takes back the last `k` bytes written.
    void drop(std::size_t k) {
        if (k <= n_) {
            n_ -= k;
            return;
        }
        out_.resize(out_.size() - (k - n_));
        n_ = 0;
    }

  private:
    std::string& out_;
    char buf_[4096];
    std::size_t n_ = 0;
};

// Hands out a text's placeholder codes: those of one share, skipping codes the
// table already uses, and the same code again for a text it already has.
class PlaceholderPool {
  public:
    PlaceholderPool(Placeholders& map, PlaceholderShare share) : map_(map) {
        const std::size_t count = share.count == 0 ? 1 : share.count;
        next_ = kPlaceholdersPerText * share.index / count;
        end_ = kPlaceholdersPerText * (share.index + 1) / count;
        for (const auto& [code, text] : map_)
            byText_.emplace(text, code);
    }

    // The code standing for `text`; 0 when every code of the share is taken.
    unsigned codeFor(std::string_view text) {
        auto it = byText_.find(std::string(text));
        if (it != byText_.end()) return it->second;
        const std::vector<std::uint16_t>& codes = placeholderCodes();
        while (next_ < end_ && map_.count(codes[next_]) != 0)
            ++next_;
        if (next_ >= end_) return 0;
        const unsigned code = codes[next_++];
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

// The codes of lasting texts: handed out once, never taken back, read
// without a lock.
class LastingCodes {
  public:
    unsigned codeFor(std::string_view text) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = byText_.find(std::string(text)); it != byText_.end()) return it->second;
        const std::vector<std::uint16_t>& codes = placeholderCodes();
        const std::size_t index = texts_.size();
        if (kPlaceholdersPerText + index >= codes.size()) return 0;
        texts_.emplace_back(text);
        const unsigned code = codes[kPlaceholdersPerText + index];
        byText_.emplace(std::string(text), code);
        byIndex_[index].store(&texts_.back(), std::memory_order_release);
        return code;
    }
    const std::string* textOf(std::size_t index) const {
        return index < byIndex_.size() ? byIndex_[index].load(std::memory_order_acquire) : nullptr;
    }

  private:
    std::mutex mutex_;
    std::unordered_map<std::string, unsigned> byText_;
    std::deque<std::string> texts_;
    std::array<std::atomic<const std::string*>, 564 + 672 - kPlaceholdersPerText> byIndex_{};
};

LastingCodes& lastingCodes() {
    static LastingCodes codes;
    return codes;
}

// The text a placeholder code stands for: the table's, else the lasting
// one; nullptr for neither.
const std::string* placeholderText(unsigned code, std::uint32_t packed,
                                   const Placeholders& placeholders) {
    if (packed & kPlaceholderCode) {
        if (placeholders.empty()) return nullptr;
        auto it = placeholders.find(code);
        return it == placeholders.end() ? nullptr : &it->second;
    }
    return lastingCodes().textOf(tables().lastingIndex[code]);
}

// Copies the ASCII bytes at `text` (eight are readable) up to the first that
// is not ASCII or is `stop` (when `useStop`); returns how many were copied.
std::size_t copyAscii8(const char* text, bool useStop, char stop, ChunkWriter& out) {
    const std::uint64_t word = ascii::load8(text);
    const std::uint64_t marks = useStop ? ascii::stopMarks(word, stop) : ascii::nonAsciiMarks(word);
    std::memcpy(out.room(8), &word, 8);
    const std::size_t k = ascii::bytesBeforeMark(marks);
    out.advance(k);
    return k;
}

// Length of the run of ASCII bytes starting at `i`.
std::size_t asciiRun(std::string_view s, std::size_t i) {
    return ascii::runEnd(s, i, s.size()) - i;
}

// Copies the ASCII at `i` of `text` (LF gaining a CR with `crLf`); returns
// the new position, at a byte of 0x80 or more or the end.
std::size_t copyAscii(std::string_view text, std::size_t i, bool crLf, ChunkWriter& out) {
    const std::size_t n = text.size();
    while (i < n) {
        if (i + 8 <= n) {
            const std::size_t k = copyAscii8(text.data() + i, crLf, '\n', out);
            i += k;
            if (k == 8) continue;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80) break;
        // Only an ASCII CR gives a CR byte: the second byte of a GBK code is 0x40 or more.
        if (b == '\n' && crLf && (i == 0 || text[i - 1] != '\r')) out.put('\r');
        out.put(static_cast<char>(b));
        ++i;
    }
    return i;
}

// Marks that belong to the character before them (combining diacritics,
// variation selectors, emoji modifiers, the joiner): none of them is in GBK.
constexpr bool extendsCharacter(std::uint32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xFE20 && cp <= 0xFE2F) || cp == 0x200D ||
           cp == 0x3099 || cp == 0x309A || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0100 && cp <= 0xE01EF);
}

// Puts a character's placeholder `code`, or '?' when the pool had none for
// it; false, with nothing put, when `stop` asks to end the text before it.
bool putPooled(ChunkWriter& out, unsigned code, bool stop, GbkText& result) {
    if (code != 0) {
        out.putCode(code);
    } else if (stop) {
        return false;
    } else {
        result.complete = false;
        out.put('?');
    }
    return true;
}

// UTF-8 into engine text from `i`; stops (when `stop`) at the first
// character that finds no placeholder code and returns its position,
// otherwise writes '?' for it. Returns utf8.size() when all is done.
//
// A combining mark (and the like) joins the character before it in one
// placeholder: standing alone, it would be a symbol of its own, and the
// blanks and columns of the layouts would part it from its letter
// ("cafe ́"). So "e" + U+0301 travels as é does, and a hanzi with a mark
// as a symbol, unread, the way the user wrote it.
std::size_t decodeUtf8Into(std::string_view utf8, GbkText& result, PlaceholderPool& pool, bool crLf,
                           bool stop) {
    const Tables& t = tables();
    result.bytes.reserve(result.bytes.size() + utf8.size());
    ChunkWriter out(result.bytes);
    const std::size_t n = utf8.size();
    // The character a mark would join: where it starts and how many bytes
    // it took in the output (0: none to join, as after a line end).
    std::size_t baseStart = 0, baseBytes = 0;
    bool afterJoiner = false;
    for (std::size_t i = 0; i < n;) {
        const std::size_t asciiStart = i;
        i = copyAscii(utf8, i, crLf, out);
        if (i > asciiStart) {
            const auto last = static_cast<unsigned char>(utf8[i - 1]);
            baseStart = i - 1;
            baseBytes = last >= 0x20 && last != 0x7F ? 1 : 0;
            afterJoiner = false;
        }
        // Chinese comes in runs: stay here while the characters are no ASCII.
        while (i < n && static_cast<unsigned char>(utf8[i]) >= 0x80) {
            // Most of a run is three-byte characters that GBK has, which no
            // mark joins: those go straight through, a table read each.
            const std::size_t runStart = i;
            while (i + 3 <= n) {
                const auto b0 = static_cast<unsigned char>(utf8[i]);
                const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
                const auto b2 = static_cast<unsigned char>(utf8[i + 2]);
                if (b0 < 0xE1 || b0 > 0xEC || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) break;
                const std::uint16_t code =
                    t.unicodeToGbk[((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu)];
                if (code == 0) break;
                out.putCode(code);
                i += 3;
            }
            if (i > runStart) {
                baseStart = i - 3;
                baseBytes = 2;
                afterJoiner = false;
                continue;
            }
            std::uint32_t cp;
            std::size_t len = decodeUtf8(utf8, i, cp);
            std::string_view text = utf8.substr(i, len);
            const bool broken = len == 0;
            if (broken) {
                len = brokenUtf8Length(utf8, i);
                text = kReplacement;
            }
            const std::uint16_t code = !broken && cp < 0x10000 ? t.unicodeToGbk[cp] : 0;
            if (code == 0 && !broken && baseBytes != 0 && (afterJoiner || extendsCharacter(cp))) {
                if (const unsigned joined =
                        pool.codeFor(utf8.substr(baseStart, i + len - baseStart))) {
                    out.drop(baseBytes);
                    out.putCode(joined);
                    baseBytes = 2;
                    afterJoiner = cp == 0x200D;
                    i += len;
                    continue;
                }
            }
            const unsigned use = code != 0 ? code : pool.codeFor(text);
            baseStart = i;
            baseBytes = use != 0 && !broken ? 2 : 0;
            afterJoiner = false;
            if (!putPooled(out, use, stop, result)) return i;
            if (broken) {
                result.validUtf8 = false;
                ++result.invalidSequences;
            }
            i += len;
        }
    }
    return n;
}

// GBK from outside into engine text: its characters as they are, private-use
// ones and broken bytes (U+FFFD) as placeholders. `stop` as above.
std::size_t decodeGbkInto(std::string_view gbk, GbkText& result, PlaceholderPool& pool, bool crLf,
                          bool stop) {
    const Tables& t = tables();
    result.bytes.reserve(result.bytes.size() + gbk.size());
    ChunkWriter out(result.bytes);
    const std::size_t n = gbk.size();
    std::string text;
    for (std::size_t i = 0; i < n;) {
        i = copyAscii(gbk, i, crLf, out);
        while (i < n && static_cast<unsigned char>(gbk[i]) >= 0x80) {
            const auto lead = static_cast<unsigned char>(gbk[i]);
            const bool pair = isPairLead(lead) && i + 1 < n &&
                              isPairTrail(static_cast<unsigned char>(gbk[i + 1]));
            const unsigned code = pair ? (lead << 8) | static_cast<unsigned char>(gbk[i + 1]) : 0;
            const std::uint32_t packed = pair ? t.gbkToUtf8[code] : 0;
            const std::size_t length = (packed >> 24) & 3;
            if (length != 0 && !(packed & kPrivateCode)) {
                out.putCode(code);
                i += 2;
                continue;
            }
            // A private-use character, or bytes that are no GBK character:
            // one U+FFFD for a code without a character, one for a lead byte
            // without a second byte (the byte after it is read as itself).
            const bool broken = length == 0;
            text.clear();
            if (broken) {
                text = kReplacement;
            } else {
                const char bytes[3] = {static_cast<char>(packed), static_cast<char>(packed >> 8),
                                       static_cast<char>(packed >> 16)};
                text.assign(bytes, length);
            }
            const unsigned use = pool.codeFor(text);
            if (!putPooled(out, use, stop, result)) return i;
            if (broken) ++result.invalidSequences;
            i += pair ? 2 : 1;
        }
    }
    return n;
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
    PlaceholderPool pool(result.placeholders, share);
    decodeUtf8Into(utf8, result, pool, crLfLineEnds, false);
}

std::string utf8ToLastingGbk(std::string_view utf8) {
    const Tables& t = tables();
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp;
        std::size_t len = decodeUtf8(utf8, i, cp);
        if (len == 1) {
            out += utf8[i++];
            continue;
        }
        std::string_view text = utf8.substr(i, len);
        const bool broken = len == 0;
        if (broken) {
            len = brokenUtf8Length(utf8, i);
            text = kReplacement;
        }
        const unsigned gbkCode = !broken && cp < 0x10000 ? t.unicodeToGbk[cp] : 0;
        const unsigned code = gbkCode != 0 ? gbkCode : lastingCodes().codeFor(text);
        if (code == 0) {
            out += '?';
        } else {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        }
        i += len;
    }
    return out;
}

std::string gbkToUtf8(std::string_view gbk, const Placeholders& placeholders) {
    std::string result;
    appendGbkAsUtf8(gbk, placeholders, false, result);
    return result;
}

namespace {

// The walk both ways out of engine text share: ASCII copied (eight bytes at a
// time where it can; with `lfLineEnds` a CR before LF dropped), a byte that
// cannot start a pair with the next one handed to `broken`, every GBK pair's
// code to `pair`. A byte that cannot be a second byte (below 0x40: also CR
// and LF) is read as itself: the lead byte before it is broken on its own.
template <class Broken, class Pair>
void walkEngineText(std::string_view gbk, bool lfLineEnds, ChunkWriter& out, Broken broken,
                    Pair pair) {
    const std::size_t n = gbk.size();
    for (std::size_t i = 0; i < n;) {
        if (i + 8 <= n) {
            const std::size_t k = copyAscii8(gbk.data() + i, lfLineEnds, '\r', out);
            i += k;
            if (k == 8) continue;
        }
        const auto b0 = static_cast<unsigned char>(gbk[i]);
        if (b0 < 0x80) {
            if (!(lfLineEnds && b0 == '\r' && i + 1 < n && gbk[i + 1] == '\n'))
                out.put(static_cast<char>(b0));
            ++i;
            continue;
        }
        if (!isPairLead(b0) || i + 1 >= n || !isPairTrail(static_cast<unsigned char>(gbk[i + 1]))) {
            broken(b0);
            ++i;
            continue;
        }
        pair((b0 << 8) | static_cast<unsigned char>(gbk[i + 1]));
        i += 2;
    }
}

}  // namespace

void appendGbkAsUtf8(std::string_view gbk, const Placeholders& placeholders, bool lfLineEnds,
                     std::string& result) {
    const Tables& t = tables();
    result.reserve(result.size() + gbk.size() + gbk.size() / 2);
    ChunkWriter out(result);
    walkEngineText(
        gbk, lfLineEnds, out, [&](unsigned char) { out.put(kReplacement); },
        [&](unsigned code) {
            const std::uint32_t packed = t.gbkToUtf8[code];
            if (packed & (kPlaceholderCode | kLastingCode)) {
                if (const std::string* text = placeholderText(code, packed, placeholders)) {
                    out.put(*text);
                    return;
                }
            }
            const std::size_t length = (packed >> 24) & 3;
            if (length == 0) {
                out.put(kReplacement);
                return;
            }
            char* at = out.room(3);
            at[0] = static_cast<char>(packed);
            at[1] = static_cast<char>(packed >> 8);
            at[2] = static_cast<char>(packed >> 16);
            out.advance(length);
        });
}

std::size_t appendGbkAsOutsideGbk(std::string_view gbk, const Placeholders& placeholders,
                                  bool lfLineEnds, std::string& result) {
    const Tables& t = tables();
    result.reserve(result.size() + gbk.size());
    ChunkWriter out(result);
    std::size_t missing = 0;
    // Text the placeholder stands for, each character in GBK where GBK has it.
    auto putAsGbk = [&](std::string_view text) {
        for (std::size_t k = 0; k < text.size();) {
            std::uint32_t cp;
            std::size_t len = decodeUtf8(text, k, cp);
            if (len == 0) {
                len = brokenUtf8Length(text, k);
                cp = 0xFFFD;
            }
            unsigned gbkCode = cp >= 0x10000      ? 0
                               : isPrivateUse(cp) ? privateUseCode(cp)
                                                  : t.unicodeToGbk[cp];
            if (const unsigned lower = markedLowerOf(gbkCode)) gbkCode = lower;
            if (cp < 0x80) {
                out.put(static_cast<char>(cp));
            } else if (gbkCode != 0) {
                out.putCode(gbkCode);
            } else {
                out.put('?');
                ++missing;
            }
            k += len;
        }
    };
    walkEngineText(
        gbk, lfLineEnds, out, [&](unsigned char b0) { out.put(static_cast<char>(b0)); },
        [&](unsigned code) {
            const std::uint32_t packed = t.gbkToUtf8[code];
            const std::string* text = packed & (kPlaceholderCode | kLastingCode)
                                          ? placeholderText(code, packed, placeholders)
                                          : nullptr;
            if (const unsigned lower = markedLowerOf(code))
                out.putCode(lower);  // GBK has the letter in lower case only
            else if (!text)
                out.putCode(code);
            else if (*text != kByteOrderMark)
                putAsGbk(*text);
        });
    return missing;
}

// --- Reading text from outside ---------------------------------------------

namespace {

constexpr bool isCjk(std::uint32_t cp) {
    return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x3134F);
}

// How well `head` reads in one encoding: broken sequences, and characters
// that are Chinese (CJK ideographs in UTF-8, GB2312's hanzi rows in GBK).
struct Reading {
    std::size_t broken = 0;
    std::size_t privateUse = 0;  // GBK codes of the user-defined areas
    std::size_t chinese = 0;
    // Half a broken sequence for a private-use code: GBK text seldom holds
    // them, while UTF-8 read as GBK often gives them.
    std::size_t badness() const { return 2 * broken + privateUse; }
};

// A surrogate written as three bytes (ED A0-BF 80-BF), as CESU-8 and UTF-16
// converted unit by unit write them: no UTF-8, but one damaged character of
// a UTF-8 text, where its three bytes read as three broken sequences.
bool isEncodedSurrogate(std::string_view s, std::size_t i) {
    if (i + 2 >= s.size() || static_cast<unsigned char>(s[i]) != 0xED) return false;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    return b1 >= 0xA0 && b1 <= 0xBF && (b2 & 0xC0) == 0x80;
}

Reading readAsUtf8(std::string_view head, bool whole) {
    Reading r;
    for (std::size_t i = 0; i < head.size();) {
        i += asciiRun(head, i);
        if (i >= head.size()) break;
        std::uint32_t cp;
        std::size_t len = decodeUtf8(head, i, cp);
        if (len == 0 && isEncodedSurrogate(head, i)) {
            ++r.broken;
            len = 3;
        } else if (len == 0) {
            bool cut = false;
            len = brokenUtf8Length(head, i, &cut);
            if (cut && !whole) break;  // the rest of the character is still to come
            ++r.broken;
        } else if (isCjk(cp)) {
            ++r.chinese;
        }
        i += len;
    }
    return r;
}

// Stops early once the badness passes `enough`: from there on GBK can no
// longer win, and UTF-8 text read as GBK breaks within a few characters.
Reading readAsGbk(std::string_view head, bool whole, std::size_t enough) {
    const Tables& t = tables();
    Reading r;
    for (std::size_t i = 0; i < head.size() && r.badness() <= enough;) {
        i += asciiRun(head, i);
        if (i >= head.size()) break;
        const auto lead = static_cast<unsigned char>(head[i]);
        if (i + 1 == head.size() && isPairLead(lead) && !whole) break;
        const bool pair = isPairLead(lead) && i + 1 < head.size() &&
                          isPairTrail(static_cast<unsigned char>(head[i + 1]));
        if (!pair) {
            ++r.broken;
            ++i;
            continue;
        }
        const auto trail = static_cast<unsigned char>(head[i + 1]);
        const std::uint32_t packed = t.gbkToUtf8[(lead << 8) | trail];
        if (((packed >> 24) & 3) == 0)
            ++r.broken;
        else if (packed & kPrivateCode)
            ++r.privateUse;
        else if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1)
            ++r.chinese;
        i += 2;
    }
    return r;
}

}  // namespace

EncodingChoice chooseEncoding(std::string_view head, InputEncoding asked, bool whole,
                              std::size_t wellFormedUtf8) {
    if (asked == InputEncoding::utf8) return {SourceEncoding::utf8, 0, true};
    if (asked == InputEncoding::gbk) return {SourceEncoding::gbk, 0, true};
    if (head.starts_with(kByteOrderMark)) return {SourceEncoding::utf8, 0, true};
    if (head.starts_with("\xFF\xFE")) return {SourceEncoding::utf16le, 2, true};
    if (head.starts_with("\xFE\xFF")) return {SourceEncoding::utf16be, 2, true};
    // A byte-order mark may still be on its way.
    if (!whole && head.size() < kByteOrderMark.size() &&
        (kByteOrderMark.starts_with(head) || head == "\xFF" || head == "\xFE"))
        return {SourceEncoding::utf8, 0, false};
    if (asciiRun(head, 0) == head.size()) return {SourceEncoding::utf8, 0, whole};
    // The well-formed start adds nothing broken: only the rest is read, and
    // the start's Chinese counted only where the tie rule needs it.
    const std::size_t known = std::min(wellFormedUtf8, head.size());
    Reading utf8 = readAsUtf8(head.substr(known), whole);
    const Reading gbk = readAsGbk(head, whole, utf8.badness());
    if (known > 0 && gbk.badness() == 0 && utf8.badness() == 0)
        utf8.chinese += readAsUtf8(head.substr(0, known), true).chinese;
    const bool gbkWins = gbk.badness() < utf8.badness() ||
                         (gbk.badness() == 0 && utf8.badness() == 0 && gbk.chinese > utf8.chinese);
    return {gbkWins ? SourceEncoding::gbk : SourceEncoding::utf8, 0, true};
}

void Utf16Reader::append(std::string_view bytes, std::string& utf8) {
    std::size_t i = 0;
    auto unit = [&](unsigned char a, unsigned char b) {
        return bigEndian_ ? (unsigned(a) << 8 | b) : (unsigned(b) << 8 | a);
    };
    auto take = [&](unsigned u) {
        if (highSurrogate_ != 0) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                appendUtf8(utf8, 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (u - 0xDC00));
                highSurrogate_ = 0;
                return;
            }
            utf8 += kReplacement;
            ++invalid_;
            highSurrogate_ = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            highSurrogate_ = u;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            utf8 += kReplacement;
            ++invalid_;
        } else {
            appendUtf8(utf8, u);
        }
    };
    if (hasOdd_ && !bytes.empty()) {
        take(unit(odd_, static_cast<unsigned char>(bytes[0])));
        hasOdd_ = false;
        i = 1;
    }
    utf8.reserve(utf8.size() + bytes.size() * 3 / 2);
    for (; i + 1 < bytes.size(); i += 2)
        take(unit(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])));
    if (i < bytes.size()) {
        odd_ = static_cast<unsigned char>(bytes[i]);
        hasOdd_ = true;
    }
}

void Utf16Reader::finish(std::string& utf8) {
    for (const bool broken : {highSurrogate_ != 0, hasOdd_}) {
        if (!broken) continue;
        utf8 += kReplacement;
        ++invalid_;
    }
    highSurrogate_ = 0;
    hasOdd_ = false;
}

std::size_t appendScope(std::string_view source, SourceEncoding encoding, GbkText& out,
                        PlaceholderShare share, bool crLfLineEnds) {
    const bool gbk = encoding == SourceEncoding::gbk;
    auto decode = [&](std::string_view text, bool stop) {
        PlaceholderPool pool(out.placeholders, share);
        return gbk ? decodeGbkInto(text, out, pool, crLfLineEnds, stop)
                   : decodeUtf8Into(text, out, pool, crLfLineEnds, stop);
    };
    const std::size_t bytesBefore = out.bytes.size();
    const GbkText flagsBefore{{}, {}, out.complete, out.validUtf8, out.invalidSequences};
    const Placeholders placeholdersBefore = out.placeholders;
    const std::size_t stopped = decode(source, true);
    if (stopped == source.size()) return stopped;
    // Cut after the last line end before the character that found no code,
    // so that the next scope starts a line.
    const std::size_t lf = source.substr(0, stopped).rfind('\n');
    if (lf == std::string_view::npos) return stopped;
    out.bytes.resize(bytesBefore);
    out.placeholders = placeholdersBefore;
    out.complete = flagsBefore.complete;
    out.validUtf8 = flagsBefore.validUtf8;
    out.invalidSequences = flagsBefore.invalidSequences;
    return decode(source.substr(0, lf + 1), true);
}

std::string decodeToUtf8(std::string_view bytes, InputEncoding encoding) {
    const EncodingChoice choice = chooseEncoding(bytes, encoding, true);
    const std::string_view source = bytes.substr(choice.skip);
    std::string utf8;
    switch (choice.encoding) {
        case SourceEncoding::gbk:
            appendGbkAsUtf8(source, {}, false, utf8);
            break;
        case SourceEncoding::utf16le:
        case SourceEncoding::utf16be: {
            Utf16Reader reader(choice.encoding == SourceEncoding::utf16be);
            reader.append(source, utf8);
            reader.finish(utf8);
            break;
        }
        case SourceEncoding::utf8:
            utf8.reserve(source.size());
            for (std::size_t i = 0; i < source.size();) {
                const std::size_t run = asciiRun(source, i);
                utf8.append(source.substr(i, run));
                i += run;
                if (i >= source.size()) break;
                std::uint32_t cp;
                const std::size_t len = decodeUtf8(source, i, cp);
                if (len != 0) {
                    utf8.append(source.substr(i, len));
                    i += len;
                } else {
                    utf8.append(kReplacement);
                    i += brokenUtf8Length(source, i);
                }
            }
            break;
    }
    return utf8;
}

GbkText decodeInput(std::string_view bytes, InputEncoding encoding) {
    const EncodingChoice choice = chooseEncoding(bytes, encoding, true);
    GbkText text;
    std::string utf8;
    std::string_view source = bytes.substr(choice.skip);
    if (choice.encoding == SourceEncoding::utf16le || choice.encoding == SourceEncoding::utf16be) {
        Utf16Reader reader(choice.encoding == SourceEncoding::utf16be);
        reader.append(source, utf8);
        reader.finish(utf8);
        text.invalidSequences = reader.invalidSequences();
        source = utf8;
    }
    PlaceholderPool pool(text.placeholders, {});
    if (choice.encoding == SourceEncoding::gbk)
        decodeGbkInto(source, text, pool, false, false);
    else
        decodeUtf8Into(source, text, pool, false, false);
    return text;
}

}  // namespace orv
