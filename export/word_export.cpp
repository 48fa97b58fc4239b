#include "export/word_export.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "docx/docx_writer.h"
#include "text/gbk.h"

namespace orv {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A size a word processor accepts for a font.
std::optional<float> fontSize(float size) {
    if (!(size >= 1 && size <= 1638)) return std::nullopt;
    return size;
}

struct Style {
    std::string font;  // GBK
    float size;
    std::uint32_t colour;
};

Style hanziStyle(const ExportOptions& o) {
    return {o.fontNameHz, o.fontSizeHz, o.colorHz};
}
Style readingStyle(const ExportOptions& o) {
    return {o.fontNamePy, o.fontSizePy, o.colorPy};
}

// The style of the lower line, whose font and size the whole document
// takes in the Word exports.
Style lowerStyle(StackedLayout layout, const ExportOptions& o) {
    return layout == StackedLayout::readingAbove ? hanziStyle(o) : readingStyle(o);
}
Style upperStyle(StackedLayout layout, const ExportOptions& o) {
    return layout == StackedLayout::readingAbove ? readingStyle(o) : hanziStyle(o);
}

RubyAlign rubyAlign(int alignMode) {
    switch (alignMode) {
        case 0:
            return RubyAlign::center;
        case 3:
            return RubyAlign::left;
        case 4:
            return RubyAlign::right;
        default:
            return RubyAlign::distributeSpace;
    }
}

// The formats of the ruby document: the characters between ruby items in
// the hanzi colour, the bases in the lower line's style, the ruby text in
// the upper line's; every base and all the text in the lower line's font
// and size, as the page's paragraph stands in a word processor.
struct RubyFormats {
    RunFormat text, base, annotation;
};

RunFormat formatOf(const Style& s, std::uint32_t colour) {
    return {gbkToUtf8(s.font), fontSize(s.size).value_or(0), colour & 0xFFFFFFu};
}

RubyFormats rubyFormats(StackedLayout layout, const ExportOptions& o) {
    const Style lower = lowerStyle(layout, o);
    const Style upper = upperStyle(layout, o);
    return {formatOf(lower, o.colorHz), formatOf(lower, lower.colour),
            formatOf(upper, upper.colour)};
}

// Leading and trailing blanks gone, inner runs of them one blank.
std::string collapsed(std::string_view s) {
    std::string out;
    bool space = false;
    for (char c : trimmed(s)) {
        if (isSpace(c)) {
            space = true;
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// A walk into a document, the text's placeholders those of the piece of
// the result being walked.
class DocumentWalk : public RubyWalkVisitor {
  public:
    void setPlaceholders(const Placeholders& placeholders) { placeholders_ = &placeholders; }

  protected:
    std::string utf8(std::string_view gbk) const { return gbkToUtf8(gbk, *placeholders_); }

  private:
    const Placeholders* placeholders_ = nullptr;
};

// The ruby page taken into a document: every ruby item a ruby run, the
// text between items in the paragraph's format, the line break after a
// pair a new paragraph. Blanks between items read as one blank, as an
// HTML reader reads them; none opens a paragraph.
class RubyDocumentWalk final : public DocumentWalk {
  public:
    RubyDocumentWalk(Document& document, StackedLayout layout, const ExportOptions& options)
        : doc_(document),
          layout_(layout),
          formats_(rubyFormats(layout, options)),
          align_(rubyAlign(options.alignMode)) {}

    void character(char c) override { text(utf8(std::string_view(&c, 1))); }
    void sameText(std::string_view t) override { text(utf8(t)); }
    void ruby(std::string_view hanzi, std::string_view reading) override {
        const bool readingAbove = layout_ == StackedLayout::readingAbove;
        std::string base = collapsed(utf8(readingAbove ? hanzi : reading));
        std::string over = collapsed(utf8(readingAbove ? reading : hanzi));
        if (!base.empty() || !over.empty()) {
            blankIfPending();
            current().inlines.emplace_back(RubyRun{std::move(base), formats_.base, std::move(over),
                                                   formats_.annotation, align_});
        }
        pendingBlank_ = true;
    }
    void pairEnd() override {
        doc_.paragraphs.emplace_back();
        pendingBlank_ = true;
    }

  private:
    Paragraph& current() { return doc_.paragraphs.back(); }

    void blankIfPending() {
        if (pendingBlank_ && !current().inlines.empty()) current().appendText(" ", formats_.text);
        pendingBlank_ = false;
    }

    void text(std::string_view utf8) {
        std::size_t i = 0;
        while (i < utf8.size()) {
            if (isSpace(utf8[i])) {
                pendingBlank_ = true;
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < utf8.size() && !isSpace(utf8[end]))
                ++end;
            blankIfPending();
            current().appendText(utf8.substr(i, end - i), formats_.text);
            i = end;
        }
    }

    Document& doc_;
    StackedLayout layout_;
    RubyFormats formats_;
    RubyAlign align_;
    bool pendingBlank_ = true;
};

// The field documents: text typed as it is, a field for every ruby item
// (with a blank after it when "加入空格" is on), a new paragraph after
// every pair; all of it in one format.
class FieldDocumentWalk final : public DocumentWalk {
  public:
    FieldDocumentWalk(Document& document, StackedLayout layout, const ExportOptions& options,
                      RunFormat format)
        : doc_(document), layout_(layout), options_(options), format_(std::move(format)) {}

    void character(char c) override {
        current().appendText(utf8(std::string_view(&c, 1)), format_);
    }
    void sameText(std::string_view t) override { current().appendText(utf8(t), format_); }
    void ruby(std::string_view hanzi, std::string_view reading) override {
        current().inlines.emplace_back(
            FieldRun{utf8(phoneticFieldCode(hanzi, reading, layout_, options_)), format_});
        if (options_.addSpace) current().appendText(" ", format_);
    }
    void pairEnd() override { doc_.paragraphs.emplace_back(); }

  private:
    Paragraph& current() { return doc_.paragraphs.back(); }

    Document& doc_;
    StackedLayout layout_;
    const ExportOptions& options_;
    RunFormat format_;
};

// Calls `pairDone` after every line pair the walk meets, until it fails.
class PairEnds final : public RubyWalkVisitor {
  public:
    PairEnds(RubyWalkVisitor& walk, const std::function<bool()>& pairDone)
        : walk_(walk), pairDone_(pairDone) {}

    void character(char c) override { walk_.character(c); }
    void sameText(std::string_view t) override { walk_.sameText(t); }
    void ruby(std::string_view hanzi, std::string_view reading) override {
        walk_.ruby(hanzi, reading);
    }
    void pairEnd() override {
        walk_.pairEnd();
        ok_ = ok_ && pairDone_();
    }
    bool ok() const { return ok_; }

  private:
    RubyWalkVisitor& walk_;
    const std::function<bool()>& pairDone_;
    bool ok_ = true;
};

// The field code's font: a double quote would end the quoted name early.
std::string quotedFontName(std::string_view gbk) {
    std::string out;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(gbk[i]);
        if (c >= 0x80 && i + 1 < gbk.size()) {
            out.append(gbk.substr(i, 2));
            ++i;
        } else if (c != '"') {
            out += gbk[i];
        }
    }
    return out;
}

// A size in half points, whole: 10.5 gives "21".
std::string halfPointsText(float size) {
    const double half = std::round(static_cast<double>(size) * 2);
    return std::isfinite(half) && half >= 1 && half <= 3276 ? std::to_string(static_cast<int>(half))
                                                            : "1";
}

// WPS takes the size in whole points: 10.5 becomes 10.
float wholePoints(float size) {
    const std::int32_t whole =
        std::isfinite(size) && std::fabs(size) < 2e9f ? static_cast<std::int32_t>(size) : 0;
    return fontSize(static_cast<float>(whole)).value_or(0);
}

}  // namespace

std::string phoneticFieldCode(std::string_view hanzi, std::string_view reading,
                              StackedLayout layout, const ExportOptions& given) {
    const ExportOptions options = usableExportOptions(given);
    const bool readingAbove = layout == StackedLayout::readingAbove;
    const std::string hanziSize = pointSizeText(options.fontSizeHz);
    const std::string readingSize = pointSizeText(options.fontSizePy);
    std::string code = "EQ \\* jc" + std::to_string(options.alignMode) + " \\* \"Font:";
    code += quotedFontName(readingAbove ? options.fontNamePy : options.fontNameHz);
    // The field measures the upper line's size in half points.
    code += "\" \\* hps" + halfPointsText(readingAbove ? options.fontSizePy : options.fontSizeHz);
    code += "\\o(\\s\\up " + (readingAbove ? hanziSize : readingSize) + "(";
    code += readingAbove ? reading : hanzi;
    code += "),";
    code += readingAbove ? hanzi : reading;
    code += ")";
    return code;
}

namespace {

// The walk of `kind` into `document`.
std::unique_ptr<DocumentWalk> documentWalk(WordDocumentKind kind, Document& document,
                                           StackedLayout layout, const ExportOptions& options) {
    switch (kind) {
        case WordDocumentKind::ruby:
            return std::make_unique<RubyDocumentWalk>(document, layout, options);
        case WordDocumentKind::wordFields: {
            const Style lower = lowerStyle(layout, options);
            RunFormat format{gbkToUtf8(lower.font), fontSize(lower.size).value_or(0),
                             kAutomaticColour};
            // The document opens with a blank in that format, which the
            // first line goes on from.
            document.paragraphs.back().appendText(" ", format);
            return std::make_unique<FieldDocumentWalk>(document, layout, options,
                                                       std::move(format));
        }
        case WordDocumentKind::wpsFields:
            return std::make_unique<FieldDocumentWalk>(
                document, layout, options,
                RunFormat{gbkToUtf8(options.fontNameHz), wholePoints(options.fontSizeHz),
                          kAutomaticColour});
    }
    return nullptr;
}

// Builds the document of `kind` from every piece `next` hands on, calling
// `pairDone` after each line pair; false when `next` or `pairDone` fails.
bool buildWordDocument(WordDocumentKind kind, const NextResultPiece& next, StackedLayout layout,
                       bool segmented, const ExportOptions& given, Document& document,
                       const std::function<bool()>& pairDone) {
    // Sizes and colours no document can hold become the defaults here, once.
    const ExportOptions options = usableExportOptions(given);
    const std::unique_ptr<DocumentWalk> walk = documentWalk(kind, document, layout, options);
    PairEnds walkWithEnds(*walk, pairDone);
    for (;;) {
        const GbkText* piece = nullptr;
        if (!next(piece)) return false;
        if (!piece) return walkWithEnds.ok();
        walk->setPlaceholders(piece->placeholders);
        walkRubyPairs(piece->bytes, layout, walkWithEnds, segmented);
        if (!walkWithEnds.ok()) return false;
    }
}

NextResultPiece onePiece(const GbkText& result) {
    return [&result, handed = false](const GbkText*& piece) mutable {
        piece = handed ? nullptr : &result;
        handed = true;
        return true;
    };
}

}  // namespace

Document wordDocument(WordDocumentKind kind, const GbkText& result, StackedLayout layout,
                      const ExportOptions& options, bool segmented) {
    Document document;
    buildWordDocument(kind, onePiece(result), layout, segmented, options, document,
                      [] { return true; });
    return document;
}

WriteResult writeWordDocument(WordDocumentKind kind, const GbkText& result, StackedLayout layout,
                              const ExportOptions& options, const std::filesystem::path& path,
                              bool segmented) {
    return writeWordDocument(kind, onePiece(result), layout, options, path, segmented);
}

WriteResult writeWordDocument(WordDocumentKind kind, const NextResultPiece& next,
                              StackedLayout layout, const ExportOptions& options,
                              const std::filesystem::path& path, bool segmented) {
    return writeDocx(
        [&](Document& document, const std::function<bool()>& flush) {
            return buildWordDocument(kind, next, layout, segmented, options, document, flush);
        },
        path);
}

}  // namespace orv
