#include "docx/docx_writer.h"

#include <zip.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/atomic_file.h"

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

void appendEscaped(std::string_view text, std::string& out, bool attribute) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                if (attribute) {
                    out += "&quot;";
                } else {
                    out += c;
                }
                break;
            default:
                // Control characters are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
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

// The character styles of a document, one per distinct format.
class StyleTable {
  public:
    // "" for the default format, else the style's identifier.
    const std::string& idOf(const RunFormat& format) {
        static const std::string none;
        if (isDefault(format)) return none;
        if (last_ && *last_ == format) return lastId_;
        auto [it, added] = ids_.try_emplace(key(format));
        if (added) {
            it->second = "OrvalisR" + std::to_string(formats_.size() + 1);
            formats_.push_back(format);
        }
        last_ = format;
        lastId_ = it->second;
        return lastId_;
    }

    std::string stylesXml() const {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles ";
        xml += kNamespace;
        xml +=
            "><w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"en-US\" "
            "w:eastAsia=\"zh-CN\"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
            "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
            "<w:name w:val=\"Normal\"/></w:style>";
        for (std::size_t i = 0; i < formats_.size(); ++i) {
            const RunFormat& f = formats_[i];
            const std::string id = "OrvalisR" + std::to_string(i + 1);
            xml += "<w:style w:type=\"character\" w:customStyle=\"1\" w:styleId=\"" + id +
                   "\"><w:name w:val=\"Orvalis " + std::to_string(i + 1) + "\"/><w:rPr>";
            if (!f.font.empty()) {
                xml += "<w:rFonts";
                for (const char* attr : {"ascii", "hAnsi", "eastAsia", "cs"}) {
                    xml += " w:";
                    xml += attr;
                    xml += "=\"";
                    appendEscaped(f.font, xml, true);
                    xml += "\"";
                }
                xml += "/>";
            }
            if (f.colour != kAutomaticColour) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%02X%02X%02X", f.colour & 0xFFu,
                              (f.colour >> 8) & 0xFFu, (f.colour >> 16) & 0xFFu);
                xml += "<w:color w:val=\"";
                xml += hex;
                xml += "\"/>";
            }
            if (const int hp = halfPoints(f.size)) {
                const std::string v = std::to_string(hp);
                xml += "<w:sz w:val=\"" + v + "\"/><w:szCs w:val=\"" + v + "\"/>";
            }
            xml += "</w:rPr></w:style>";
        }
        xml += "</w:styles>\n";
        return xml;
    }

  private:
    static std::string key(const RunFormat& f) {
        return f.font + '\0' + std::to_string(halfPoints(f.size)) + '\0' + std::to_string(f.colour);
    }

    std::map<std::string, std::string> ids_;
    std::vector<RunFormat> formats_;
    std::optional<RunFormat> last_;
    std::string lastId_;
};

void appendRunStart(const RunFormat& format, StyleTable& styles, std::string& out) {
    const std::string& id = styles.idOf(format);
    if (id.empty()) {
        out += "<w:r>";
    } else {
        out += "<w:r><w:rPr><w:rStyle w:val=\"";
        out += id;
        out += "\"/></w:rPr>";
    }
}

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

void appendInline(const Inline& item, StyleTable& styles, std::string& out) {
    if (const auto* text = std::get_if<TextRun>(&item)) {
        if (text->text.empty()) return;
        appendRunStart(text->format, styles, out);
        appendRunText(text->text, out);
        out += "</w:r>";
    } else if (const auto* field = std::get_if<FieldRun>(&item)) {
        appendRunStart(field->format, styles, out);
        out += "<w:fldChar w:fldCharType=\"begin\"/></w:r>";
        appendRunStart(field->format, styles, out);
        out += "<w:instrText xml:space=\"preserve\">";
        appendEscaped(field->code, out, false);
        out += "</w:instrText></w:r>";
        appendRunStart(field->format, styles, out);
        out += "<w:fldChar w:fldCharType=\"separate\"/></w:r>";
        appendRunStart(field->format, styles, out);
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
        appendRunStart(ruby->rubyFormat, styles, out);
        appendRunText(ruby->ruby, out);
        out += "</w:r></w:rt><w:rubyBase>";
        appendRunStart(ruby->baseFormat, styles, out);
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

std::string documentXml(const Document& document, StyleTable& styles) {
    std::string xml;
    xml.reserve(expectedSize(document));
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document ";
    xml += kNamespace;
    xml += "><w:body>";
    for (const Paragraph& p : document.paragraphs) {
        xml += "<w:p>";
        for (const Inline& item : p.inlines)
            appendInline(item, styles, xml);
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
    StyleTable styles;
    return documentXml(document, styles);
}

namespace {

struct FreedSource {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// The package's bytes, built in memory so that they reach the disk through
// the one file-replacing helper; nothing when libzip fails.
std::optional<std::string> docxBytes(const Document& document) {
    StyleTable styles;
    // The buffers must live until the archive is closed.
    const std::string main = documentXml(document, styles);
    const std::string stylesPart = styles.stylesXml();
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
                       addEntry(archive, "word/styles.xml", stylesPart);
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

bool writeDocx(const Document& document, const std::filesystem::path& path) {
    const std::optional<std::string> bytes = docxBytes(document);
    return bytes && replaceFileAtomically(path, *bytes);
}

}  // namespace orv
