#include "docx/docx_writer.h"

#include <zip.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/system/atomic_file.h"

namespace orv {

void Paragraph::appendText(std::string_view text, const RunFormat& format) {
    if (text.empty()) return;
    if (!inlines.empty())
        if (auto* last = std::get_if<TextRun>(&inlines.back()); last && last->format == format) {
            last->text += text;
            return;
        }
    inlines.emplace_back(TextRun{std::string(text), format});
}

namespace {

constexpr std::string_view kNamespace =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// The length of the well-formed UTF-8 character at `i`, 0 when the bytes
// there are none (a stray byte, an overlong or cut sequence, a surrogate).
std::size_t utf8CharAt(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = b(0);
    std::size_t n = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    if (n == 0 || i + n > s.size()) return 0;
    cp = n == 1 ? lead : lead & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
    return n;
}

// XML 1.0 allows tab, line feed, carriage return, and from U+0020 on all
// but the surrogates, U+FFFE and U+FFFF.
bool allowedInXml(char32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF);
}

// Text into the package: mark-up characters as entities; a character XML
// does not allow is left out, bytes that are no UTF-8 become U+FFFD.
void appendEscaped(std::string_view text, std::string& out, bool attribute) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = utf8CharAt(text, i, cp);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        const char c = text[i];
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"' && attribute) {
            out += "&quot;";
        } else if (allowedInXml(cp) && (n > 1 || static_cast<unsigned char>(c) >= 0x20)) {
            out.append(text.substr(i, n));
        }
        i += n;
    }
}

// Text inside a run: tabs and line breaks are elements of their own.
void appendRunText(std::string_view text, std::string& out) {
    std::size_t start = 0;
    auto flush = [&](std::size_t end) {
        if (end <= start) return;
        out += "<w:t xml:space=\"preserve\">";
        appendEscaped(text.substr(start, end - start), out, false);
        out += "</w:t>";
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\t' && c != '\n' && c != '\r') continue;
        flush(i);
        if (c == '\t') {
            out += "<w:tab/>";
        } else if (!(c == '\n' && i > 0 && text[i - 1] == '\r')) {
            out += "<w:br/>";
        }
        start = i + 1;
    }
    flush(text.size());
}

// Half points, as the format measures sizes; 0 for the default size.
int halfPoints(float size) {
    if (!(size > 0)) return 0;
    const double half = std::round(static_cast<double>(size) * 2);
    return half > 3276 ? 3276 : half < 1 ? 1 : static_cast<int>(half);
}

bool isDefault(const RunFormat& f) {
    return f.font.empty() && halfPoints(f.size) == 0 && f.colour == kAutomaticColour;
}

// The run's font, colour and size as its own properties: both Word and
// LibreOffice honour these inside ruby text and ruby bases, where
// LibreOffice passes over character styles.
void appendRunStart(const RunFormat& f, std::string& out) {
    out += "<w:r>";
    if (isDefault(f)) return;
    out += "<w:rPr>";
    if (!f.font.empty()) {
        out += "<w:rFonts";
        for (const char* attr : {"ascii", "hAnsi", "eastAsia", "cs"}) {
            out += " w:";
            out += attr;
            out += "=\"";
            appendEscaped(f.font, out, true);
            out += "\"";
        }
        out += "/>";
    }
    if (f.colour != kAutomaticColour) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", f.colour & 0xFFu, (f.colour >> 8) & 0xFFu,
                      (f.colour >> 16) & 0xFFu);
        out += "<w:color w:val=\"";
        out += hex;
        out += "\"/>";
    }
    if (const int hp = halfPoints(f.size)) {
        const std::string v = std::to_string(hp);
        out += "<w:sz w:val=\"" + v + "\"/><w:szCs w:val=\"" + v + "\"/>";
    }
    out += "</w:rPr>";
}

constexpr std::string_view kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"en-US\" "
    "w:eastAsia=\"zh-CN\"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
    "<w:name w:val=\"Normal\"/></w:style></w:styles>\n";

std::string_view alignValue(RubyAlign align) {
    switch (align) {
        case RubyAlign::center:
            return "center";
        case RubyAlign::distributeLetter:
            return "distributeLetter";
        case RubyAlign::distributeSpace:
            return "distributeSpace";
        case RubyAlign::left:
            return "left";
        case RubyAlign::right:
            return "right";
    }
    return "center";
}

void appendInline(const Inline& item, std::string& out) {
    if (const auto* text = std::get_if<TextRun>(&item)) {
        if (text->text.empty()) return;
        appendRunStart(text->format, out);
        appendRunText(text->text, out);
        out += "</w:r>";
    } else if (const auto* field = std::get_if<FieldRun>(&item)) {
        appendRunStart(field->format, out);
        out += "<w:fldChar w:fldCharType=\"begin\"/></w:r>";
        appendRunStart(field->format, out);
        out += "<w:instrText xml:space=\"preserve\">";
        appendEscaped(field->code, out, false);
        out += "</w:instrText></w:r>";
        appendRunStart(field->format, out);
        out += "<w:fldChar w:fldCharType=\"separate\"/></w:r>";
        appendRunStart(field->format, out);
        out += "<w:fldChar w:fldCharType=\"end\"/></w:r>";
    } else if (const auto* ruby = std::get_if<RubyRun>(&item)) {
        const int base = halfPoints(ruby->baseFormat.size) ? halfPoints(ruby->baseFormat.size) : 21;
        const int over =
            halfPoints(ruby->rubyFormat.size) ? halfPoints(ruby->rubyFormat.size) : (base + 1) / 2;
        out += "<w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"";
        out += alignValue(ruby->align);
        out += "\"/><w:hps w:val=\"" + std::to_string(over) + "\"/><w:hpsRaise w:val=\"" +
               std::to_string(base > 1 ? base - 1 : base) + "\"/><w:hpsBaseText w:val=\"" +
               std::to_string(base) + "\"/><w:lid w:val=\"zh-CN\"/></w:rubyPr><w:rt>";
        appendRunStart(ruby->rubyFormat, out);
        appendRunText(ruby->ruby, out);
        out += "</w:r></w:rt><w:rubyBase>";
        appendRunStart(ruby->baseFormat, out);
        appendRunText(ruby->base, out);
        out += "</w:r></w:rubyBase></w:ruby></w:r>";
    }
}

// An upper bound of the main part's size for the usual runs, so that the
// text is built in one buffer instead of being copied as it grows.
std::size_t expectedSize(const Document& document) {
    std::size_t size = 512;
    for (const Paragraph& p : document.paragraphs) {
        size += 16;
        for (const Inline& item : p.inlines) {
            if (const auto* text = std::get_if<TextRun>(&item)) {
                size += 96 + text->text.size();
            } else if (const auto* field = std::get_if<FieldRun>(&item)) {
                size += 384 + field->code.size();
            } else if (const auto* ruby = std::get_if<RubyRun>(&item)) {
                size += 448 + ruby->base.size() + ruby->ruby.size();
            }
        }
    }
    return size;
}

std::string mainPart(const Document& document) {
    std::string xml;
    xml.reserve(expectedSize(document));
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document ";
    xml += kNamespace;
    xml += "><w:body>";
    for (const Paragraph& p : document.paragraphs) {
        xml += "<w:p>";
        for (const Inline& item : p.inlines)
            appendInline(item, xml);
        xml += "</w:p>\n";
    }
    xml += "</w:body></w:document>\n";
    return xml;
}

constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>\n";

constexpr std::string_view kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>\n";

constexpr std::string_view kDocumentRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>\n";

bool addEntry(zip_t* archive, const char* name, std::string_view bytes) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source) return false;
    const zip_int64_t index =
        zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    // The parts are large and repetitive: the fastest deflate level
    // already shrinks them tenfold.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    return true;
}

}  // namespace

std::string documentXml(const Document& document) {
    return mainPart(document);
}

namespace {

struct FreedSource {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// The package's bytes, built in memory so that they reach the disk through
// the one file-replacing helper; nothing when libzip fails.
std::optional<std::string> docxBytes(const Document& document) {
    // The buffer must live until the archive is closed.
    const std::string main = mainPart(document);
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, FreedSource> buffer(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!buffer) return std::nullopt;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) return std::nullopt;
    zip_source_keep(buffer.get());  // the archive now holds one reference, `buffer` the other
    const bool added = addEntry(archive, "[Content_Types].xml", kContentTypes) &&
                       addEntry(archive, "_rels/.rels", kPackageRelationships) &&
                       addEntry(archive, "word/document.xml", main) &&
                       addEntry(archive, "word/_rels/document.xml.rels", kDocumentRelationships) &&
                       addEntry(archive, "word/styles.xml", kStyles);
    if (!added || zip_close(archive) != 0) {
        zip_discard(archive);
        return std::nullopt;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    if (zip_source_open(buffer.get()) != 0) return std::nullopt;
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) return std::nullopt;
    return bytes;
}

}  // namespace

WriteResult writeDocx(const Document& document, const std::filesystem::path& path) {
    const std::optional<std::string> bytes = docxBytes(document);
    // libzip builds the package in memory: it fails only when memory does.
    if (!bytes) return {std::make_error_code(std::errc::not_enough_memory)};
    return replaceFileAtomically(path, *bytes);
}

}  // namespace orv
