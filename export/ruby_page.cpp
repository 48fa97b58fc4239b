#include "export/ruby_page.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "layout/layout_writer.h"
#include "platform/atomic_file.h"
#include "platform/line_ends.h"
#include "reading/conversion_flags.h"
#include "settings/point_size.h"
#include "text/gbk.h"

namespace orv {

namespace {

// The single-byte members of the set at which a reading piece is cut; its
// two-byte members are the full-width punctuation marks.
constexpr std::string_view kCutAscii = ",.!;:?'\"@#$()%<>[]{}~";

bool isTwoByte(std::string_view text, std::size_t pos) {
    return gbk::charLength(text, pos) == 2;
}

// The character at `pos` is a full-width punctuation mark.
bool punctuationAt(std::string_view text, std::size_t pos) {
    return pos < text.size() && isTwoByte(text, pos) && isFullWidthPunctuation(text.substr(pos, 2));
}

// Index of the first character of `text` in the cut set; npos when none is.
std::size_t firstCutCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); i += gbk::charLength(text, i)) {
        if (isTwoByte(text, i) ? punctuationAt(text, i) : kCutAscii.find(text[i]) != kCutAscii.npos)
            return i;
    }
    return gbk::npos;
}

// Copies text of the result into the page: the characters that would be
// read as mark-up become entities. Trail bytes of GBK characters are never
// below 0x40, so only whole single-byte characters can match.
void appendText(std::string_view text, std::string& out) {
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += c;
        }
    }
}

// The end of the reading piece that starts at `q`: after a punctuation mark,
// or where the syllables beginning at the first non-blank stop (a blank,
// ",", ".", "!", "&" or a punctuation mark).
std::size_t pieceEnd(std::string_view p, std::size_t q) {
    if (punctuationAt(p, q)) return q + 2;
    std::size_t i = q;
    while (i < p.size() && p[i] == ' ')
        ++i;
    while (i < p.size()) {
        if (isTwoByte(p, i)) {
            if (punctuationAt(p, i)) break;
            i += 2;
        } else {
            const char c = p[i];
            if (c == ' ' || c == ',' || c == '.' || c == '!' || c == '&') break;
            ++i;
        }
    }
    return i;
}

// The end of the run of characters that starts at the two-byte character at
// `k`: a punctuation mark alone, else every following two-byte character up
// to a single-byte one or a punctuation mark.
std::size_t hanziUnitEnd(std::string_view h, std::size_t k) {
    if (punctuationAt(h, k)) return k + 2;
    std::size_t e = k + 2;
    while (e < h.size() && isTwoByte(h, e) && !punctuationAt(h, e))
        e += 2;
    return e;
}

void appendRubyItem(std::string_view base, std::string_view annotation, std::string& body) {
    body += "<ruby><rb>";
    appendText(base, body);
    body += "</rb><rp>(</rp><rt>";
    appendText(annotation, body);
    body += "</rt><rp>)</rp></ruby>\n";
}

// One line pair: the hanzi line walked character by character while a
// position moves along the reading line.
void walkPair(std::string_view h, std::string_view p, RubyWalkVisitor& visitor) {
    std::size_t k = 0;
    std::size_t q = 0;
    while (k < h.size()) {
        if (!isTwoByte(h, k)) {
            const char c = h[k];
            if (q >= p.size()) break;
            if (p[q] == c) ++q;
            if (c != ' ') visitor.character(c);
            ++k;
            continue;
        }
        const std::size_t e = hanziUnitEnd(h, k);
        const std::string_view unit = h.substr(k, e - k);
        const std::size_t start = std::min(q, p.size());
        const std::size_t t = std::max(pieceEnd(p, start), start);
        const std::string_view raw = p.substr(start, t - start);
        std::string_view reading = gbk::trim(raw);
        if (gbk::equalsIgnoreAsciiCase(reading, unit)) {
            visitor.sameText(reading);
            q = t;
            k = e;
            continue;
        }
        const std::size_t cut = firstCutCharacter(reading);
        if (cut != gbk::npos) {
            // The next piece begins at the character that cut this one.
            q = start + static_cast<std::size_t>(reading.data() - raw.data()) + cut;
            reading = reading.substr(0, cut);
        } else {
            q = t + 1;  // past the delimiter that ended the piece
        }
        visitor.ruby(unit, reading);
        k = e + 1;  // past the separator the spaced layout puts after a run
    }
    visitor.pairEnd();
}

// The page's body as the walk meets its pieces.
class BodyWriter final : public RubyWalkVisitor {
  public:
    BodyWriter(StackedLayout layout, std::string& body) : layout_(layout), body_(body) {}
    void character(char c) override { appendText(std::string_view(&c, 1), body_); }
    void sameText(std::string_view text) override { appendText(text, body_); }
    void ruby(std::string_view hanzi, std::string_view reading) override {
        if (layout_ == StackedLayout::readingAbove) {
            appendRubyItem(hanzi, reading, body_);
        } else {
            appendRubyItem(reading, hanzi, body_);
        }
    }
    void pairEnd() override { body_ += "<br>\n"; }

  private:
    StackedLayout layout_;
    std::string& body_;
};

// A font name goes into a declaration of the style element: characters that
// would end the declaration, the rule or the element are left out.
// The name is taken apart as the text boundary reads it into the page's
// UTF-8 (gbk::isPair), so in "\xFF<" or "\x80}" the second byte is mark-up
// that must go too. A byte 0x80 or above that makes no character goes as
// well: it names nothing, and once the mark-up after it is gone it would
// pair with the next character's first byte and set that character's second
// byte free ("\xB7>\xBE{" would read "\xB7\xBE" and "{").
std::string cssFontName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0, n = 1; i < name.size(); i += n) {
        n = gbk::isPair(name, i) ? 2 : 1;
        if (n == 1 && (gbk::isLeadByte(name[i]) ||
                       std::string_view("<>{};").find(name[i]) != std::string_view::npos))
            continue;
        out.append(name.substr(i, n));
    }
    return out;
}

}  // namespace

RubyExportCheck checkRubyExport(std::uint32_t flags) {
    if (!stackedLayout(flags)) return RubyExportCheck::notStacked;
    if (!(flags & flag::spaces)) return RubyExportCheck::noSpaces;
    return RubyExportCheck::ok;
}

std::optional<StackedLayout> stackedLayout(std::uint32_t flags) {
    if (flags & flag::readingAbove) return StackedLayout::readingAbove;
    if (flags & flag::hanziAbove) return StackedLayout::hanziAbove;
    return std::nullopt;
}

std::string colourHex(std::uint32_t colour) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu,
                  (colour >> 16) & 0xFFu);
    return buf;
}

std::string pointSizeText(float size) {
    std::string text = pointSizeToString(size);
    if (text.size() >= 2 && text.back() == '0') text.resize(text.size() - 2);
    return text;
}

std::string_view rubyAlignText(int alignMode) {
    switch (alignMode) {
        case 0:
            return "center";
        case 3:
            return "left";
        case 4:
            return "right";
        default:
            return " auto";
    }
}

std::string rubyStyleBlock(const ExportOptions& given, StackedLayout layout) {
    const ExportOptions options = usableExportOptions(given);
    struct Style {
        std::string size, face, colour;
    };
    const Style hanzi{pointSizeText(options.fontSizeHz), cssFontName(options.fontNameHz),
                      colourHex(options.colorHz)};
    const Style reading{pointSizeText(options.fontSizePy), cssFontName(options.fontNamePy),
                        colourHex(options.colorPy)};
    const bool readingAbove = layout == StackedLayout::readingAbove;
    const Style& base = readingAbove ? hanzi : reading;
    const Style& annotation = readingAbove ? reading : hanzi;
    auto rule = [](std::string_view selector, const Style& s, std::string_view extra) {
        std::string r(selector);
        r += " {font-size:" + s.size + "pt;font-family:" + s.face + ";color:#" + s.colour + ";";
        r += extra;
        r += "}\n";
        return r;
    };
    std::string block = "<style>\n";
    block += rule(".orvalis", hanzi, "");
    block +=
        rule("ruby", base, "ruby-align:" + std::string(rubyAlignText(options.alignMode)) + ";");
    block += rule("rt", annotation, "");
    block += "</style>\n";
    return block;
}

void walkRubyPairs(std::string_view resultGbk, StackedLayout layout, RubyWalkVisitor& visitor) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t lf = resultGbk.find('\n', start);
        lines.push_back(
            resultGbk.substr(start, lf == resultGbk.npos ? resultGbk.npos : lf - start));
        if (lf == resultGbk.npos) break;
        start = lf + 1;
    }
    // A last line without its partner is left out.
    for (std::size_t j = 0; j + 1 < lines.size(); j += 2) {
        const bool readingAbove = layout == StackedLayout::readingAbove;
        const std::string_view reading = gbk::trim(lines[readingAbove ? j : j + 1]);
        const std::string_view hanzi = gbk::trim(lines[readingAbove ? j + 1 : j]);
        if (reading.empty()) continue;
        walkPair(hanzi, reading, visitor);
    }
}

std::string rubyBody(std::string_view resultGbk, StackedLayout layout) {
    std::string body = "<p class=\"orvalis\">\n";
    BodyWriter writer(layout, body);
    walkRubyPairs(resultGbk, layout, writer);
    return body;
}

RubyPage makeRubyPage(std::string_view resultGbk, StackedLayout layout,
                      const ExportOptions& options) {
    return RubyPage{rubyBody(resultGbk, layout), rubyStyleBlock(options, layout)};
}

std::string rubyPageFileBytes(const RubyPage& page, const Placeholders& placeholders) {
    std::string utf8 = gbkToUtf8(page.style + page.body, placeholders);
    return "\xEF\xBB\xBF" + toCrLf(utf8);
}

std::string rubyPageFileFromUtf8(std::string_view resultUtf8, StackedLayout layout,
                                 const ExportOptions& options) {
    const GbkText result = utf8ToGbk(resultUtf8);
    return rubyPageFileBytes(makeRubyPage(result.bytes, layout, options), result.placeholders);
}

bool writeRubyPageFile(const std::filesystem::path& path, std::string_view bytes) {
    return replaceFileAtomically(path, bytes);
}

}  // namespace orv
