#include "ruby/ruby_page.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "codec/line_ends.h"
#include "layout/layout_writer.h"
#include "platform/system/atomic_file.h"
#include "reading/conversion_flags.h"
#include "reading/syllable.h"
#include "settings/point_size.h"
#include "text/gbk.h"

namespace orv {

namespace {

bool isTwoByte(std::string_view text, std::size_t pos) {
    return gbk::charLength(text, pos) == 2;
}

// The character at `pos` is a full-width punctuation mark.
bool punctuationAt(std::string_view text, std::size_t pos) {
    return pos < text.size() && isTwoByte(text, pos) && isFullWidthPunctuation(text.substr(pos, 2));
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

void appendRubyItem(std::string_view base, std::string_view annotation, std::string& body) {
    body += "<ruby><rb>";
    appendText(base, body);
    body += "</rb><rp>(</rp><rt>";
    appendText(annotation, body);
    body += "</rt><rp>)</rp></ruby>\n";
}

// The reading line as the layout measured it: each character's first
// column (a letter with a tone mark takes one, another two-byte character
// two), so that a column of the hanzi line (one per byte) finds the
// reading written over it.
class ReadingColumns {
  public:
    explicit ReadingColumns(std::string_view line) : line_(line) {
        for (std::size_t i = 0; i < line.size();) {
            const std::size_t len = gbk::charLength(line, i);
            const int width = displayWidth(line.substr(i, len));
            for (int w = 0; w < width; ++w)
                starts_.push_back(i);
            i += len;
        }
    }

    // The byte where column `column` begins (the line's end past it).
    std::size_t byteAt(std::size_t column) const {
        return column < starts_.size() ? starts_[column] : line_.size();
    }
    // The text written over columns [from, to).
    std::string_view between(std::size_t from, std::size_t to) const {
        const std::size_t a = byteAt(from);
        return line_.substr(a, std::max(a, byteAt(to)) - a);
    }
    // Column `column` lies inside a reading that began before it: both it
    // and the column before it are written, not blank.
    bool continuesAt(std::size_t column) const {
        if (column == 0 || column >= starts_.size()) return false;
        return line_[byteAt(column - 1)] != ' ' && line_[byteAt(column)] != ' ';
    }

  private:
    std::string_view line_;
    std::vector<std::size_t> starts_;
};

// The end of the run of characters that starts at the two-byte character
// at `k`: a punctuation mark alone, else the following characters whose
// reading runs on from the one before (a word read as one).
std::size_t hanziUnitEnd(std::string_view h, std::size_t k, const ReadingColumns& columns) {
    if (punctuationAt(h, k)) return k + 2;
    std::size_t e = k + 2;
    while (e < h.size() && isTwoByte(h, e) && !punctuationAt(h, e) && columns.continuesAt(e))
        e += 2;
    return e;
}

// One line pair. The layout pads every reading and its characters to the
// same width, so a run of characters starting at some column of the hanzi
// line has its reading from that column up to where the hanzi line goes on
// after the run and its padding, however wide either is.
//
// With spaces the layout also puts a blank after every run (taken back
// before a comma, full stop, "!" or "&"; none after a word of a segmented
// text) and one before a run that follows text of the line; the other
// blanks are the text's own and are kept.
void walkPair(std::string_view h, std::string_view p, RubyWalkVisitor& visitor, bool segmented) {
    const ReadingColumns columns(p);
    std::size_t k = 0;
    while (k < h.size()) {
        if (h[k] == ' ') {
            std::size_t end = k;
            while (end < h.size() && h[end] == ' ')
                ++end;
            // Before a run of characters the last blank is the layout's.
            const bool beforeRun = end < h.size() && isTwoByte(h, end);
            for (std::size_t n = end - k - (beforeRun ? 1 : 0); n > 0; --n)
                visitor.character(' ');
            k = end;
            continue;
        }
        if (!isTwoByte(h, k)) {
            visitor.character(h[k]);
            ++k;
            continue;
        }
        const std::size_t e = hanziUnitEnd(h, k, columns);
        std::size_t next = e;
        while (next < h.size() && h[next] == ' ')
            ++next;
        const std::string_view unit = h.substr(k, e - k);
        // The last run's reading goes to the end of its line, whose padding
        // was trimmed from the hanzi line.
        const std::size_t to = next < h.size() ? next : std::string_view::npos;
        const std::string_view reading = gbk::trim(columns.between(k, to));
        if (gbk::equalsIgnoreAsciiCase(reading, unit)) {
            visitor.sameText(reading);
        } else {
            visitor.ruby(unit, reading);
        }
        // Past the run's padding and the blank the layout put after it.
        const std::size_t width =
            std::max<std::size_t>(e - k, static_cast<std::size_t>(displayWidth(reading)));
        k = std::min(std::max(k + width, e), next);
        if (!segmented && k < h.size() && h[k] == ' ') ++k;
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

// A font name as a quoted CSS string: quotes and backslashes escaped, and
// the characters that could end the style element or break the string
// (<, >, control characters) written as escapes, so that "/*", ";" or "}"
// in a name stay part of it. The name is taken apart as the text boundary
// reads it into the page's UTF-8 (gbk::isPair), so in "\xFF<" the second
// byte is a character of its own; a byte 0x80 or above that makes no
// character names nothing and goes ("\xB7>\xBE{" would otherwise read
// "\xB7\xBE" and "{").
std::string cssFontString(std::string_view name) {
    std::string out = "\"";
    for (std::size_t i = 0, n = 1; i < name.size(); i += n) {
        n = gbk::isPair(name, i) ? 2 : 1;
        const auto c = static_cast<unsigned char>(name[i]);
        if (n == 2) {
            out.append(name.substr(i, 2));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '<' || c == '>' || c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%X ", c);
            out += escape;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

// `name` holds the two-byte character `hanzi`, or `latin` in any case.
bool nameHas(std::string_view name, std::string_view hanzi, std::string_view latin) {
    for (std::size_t i = 0; i < name.size(); i += gbk::charLength(name, i)) {
        if (name.substr(i, 2) == hanzi) return true;
        if (i + latin.size() <= name.size() &&
            gbk::equalsIgnoreAsciiCase(name.substr(i, latin.size()), latin))
            return true;
    }
    return false;
}

// The families listed after a font of the settings, which names a face of
// another system more often than not: this platform's CJK faces of the
// same kind first (so that 楷体 stays a brush face and 黑体 a sans face where
// one is installed), then the generic family.
std::string_view fallbackFamilies(std::string_view name) {
    if (nameHas(name, "\xBF\xAC", "kai"))  // 楷
        return ",\"AR PL UKai CN\",\"Noto Serif CJK SC\",\"Noto Sans CJK SC\",serif";
    for (std::string_view sans : {"hei", "sans", "arial", "helvetica", "gothic"})
        if (nameHas(name, "\xBA\xDA", sans))  // 黑
            return ",\"Noto Sans CJK SC\",\"Noto Serif CJK SC\",sans-serif";
    return ",\"Noto Serif CJK SC\",\"Noto Sans CJK SC\",serif";
}

std::string_view trimEnd(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

}  // namespace

RubyExportCheck checkRubyExport(std::uint32_t flags, bool kanaMode) {
    if (!stackedLayout(flags)) return RubyExportCheck::notStacked;
    if (!(flags & flag::spaces)) return RubyExportCheck::noSpaces;
    // In kana mode the hanzi-only bit asks for romaji, which the stacked
    // layouts write over a kana line over the text.
    if (kanaMode && (flags & flag::hanziOnly)) return RubyExportCheck::romajiLines;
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
    const Style hanzi{
        pointSizeText(options.fontSizeHz),
        cssFontString(options.fontNameHz) + std::string(fallbackFamilies(options.fontNameHz)),
        colourHex(options.colorHz)};
    const Style reading{
        pointSizeText(options.fontSizePy),
        cssFontString(options.fontNamePy) + std::string(fallbackFamilies(options.fontNamePy)),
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
    // A reading wider than its characters sets the ruby's width, and the
    // next ruby would start where its text ends ("hánghángzhǎng"): the
    // padding keeps a gap between two such readings and is lost inside a
    // wider base.
    block += rule("rt", annotation, "padding:0 0.2em;");
    block += "</style>\n";
    return block;
}

void walkRubyPairs(std::string_view resultGbk, StackedLayout layout, RubyWalkVisitor& visitor,
                   bool segmented) {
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
        // Only the ends of the lines go: their columns stay as laid out.
        const std::string_view reading = trimEnd(lines[readingAbove ? j : j + 1]);
        const std::string_view hanzi = trimEnd(lines[readingAbove ? j + 1 : j]);
        if (gbk::trim(reading).empty()) continue;
        walkPair(hanzi, reading, visitor, segmented);
    }
}

std::string rubyBody(std::string_view resultGbk, StackedLayout layout, bool segmented) {
    std::string body = "<p class=\"orvalis\">\n";
    BodyWriter writer(layout, body);
    walkRubyPairs(resultGbk, layout, writer, segmented);
    return body;
}

RubyPage makeRubyPage(std::string_view resultGbk, StackedLayout layout,
                      const ExportOptions& options, bool segmented) {
    return RubyPage{rubyBody(resultGbk, layout, segmented), rubyStyleBlock(options, layout)};
}

std::string rubyPageFileBytes(const RubyPage& page, const Placeholders& placeholders) {
    std::string utf8 = gbkToUtf8(page.style + page.body, placeholders);
    return "\xEF\xBB\xBF" + toCrLf(utf8);
}

std::string rubyPageFileFromUtf8(std::string_view resultUtf8, StackedLayout layout,
                                 const ExportOptions& options, bool segmented) {
    const GbkText result = utf8ToGbk(resultUtf8);
    return rubyPageFileBytes(makeRubyPage(result.bytes, layout, options, segmented),
                             result.placeholders);
}

WriteResult writeRubyPageFile(const std::filesystem::path& path, std::string_view bytes) {
    return replaceFileAtomically(path, bytes);
}

namespace {

// The page's body handed on as the walk meets it: at the end of a line pair
// once about kPieceSize bytes are waiting, in the file's UTF-8 and line ends.
class PageStream final : public RubyWalkVisitor {
  public:
    static constexpr std::size_t kPieceSize = std::size_t{1} << 20;

    PageStream(StackedLayout layout, int fd) : writer_(layout, gbk_), fd_(fd) {}

    void setPlaceholders(const Placeholders& placeholders) { placeholders_ = &placeholders; }
    void character(char c) override { writer_.character(c); }
    void sameText(std::string_view text) override { writer_.sameText(text); }
    void ruby(std::string_view hanzi, std::string_view reading) override {
        writer_.ruby(hanzi, reading);
    }
    void pairEnd() override {
        writer_.pairEnd();
        if (gbk_.size() >= kPieceSize) flush();
    }

    // Writes what is waiting; the failed write's reason once one has failed.
    WriteResult flush() {
        if (written_ && !gbk_.empty())
            written_ = writeWhole(fd_, toCrLf(gbkToUtf8(gbk_, *placeholders_)));
        gbk_.clear();
        return written_;
    }
    void append(std::string_view gbk) { gbk_ += gbk; }

  private:
    std::string gbk_;
    BodyWriter writer_;
    int fd_;
    const Placeholders* placeholders_ = nullptr;
    WriteResult written_;
};

}  // namespace

WriteResult writeRubyPageFile(const std::filesystem::path& path, StackedLayout layout,
                              const ExportOptions& options, const NextResultPiece& next,
                              bool segmented) {
    return replaceFileAtomicallyWith(path, [&](int fd) -> WriteResult {
        const Placeholders none;
        PageStream page(layout, fd);
        page.setPlaceholders(none);
        page.append(rubyStyleBlock(options, layout));
        page.append("<p class=\"orvalis\">\n");
        if (WriteResult mark = writeWhole(fd, "\xEF\xBB\xBF"); !mark) return mark;
        if (WriteResult head = page.flush(); !head) return head;
        for (;;) {
            const GbkText* piece = nullptr;
            // The source's own failure: its reason is the source's to give.
            if (!next(piece)) return {std::make_error_code(std::errc::io_error)};
            if (!piece) return {};
            page.setPlaceholders(piece->placeholders);
            walkRubyPairs(piece->bytes, layout, page, segmented);
            if (WriteResult body = page.flush(); !body) return body;
        }
    });
}

}  // namespace orv
