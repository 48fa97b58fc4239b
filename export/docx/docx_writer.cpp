#include "docx/docx_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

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

constexpr std::string_view kMainPartHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
constexpr std::string_view kMainPartTail = "</w:body></w:document>\n";

void appendParagraph(const Paragraph& p, std::string& xml) {
    xml += "<w:p>";
    for (const Inline& item : p.inlines)
        appendInline(item, xml);
    xml += "</w:p>\n";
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

// The part's index, -1 when it could not be added (`source` is then freed).
zip_int64_t addEntry(zip_t* archive, const char* name, zip_source_t* source) {
    if (!source) return -1;
    const zip_int64_t index =
        zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) zip_source_free(source);
    return index;
}

// A small fixed part, compressed by libzip at its fastest level.
zip_int64_t addEntry(zip_t* archive, const char* name, std::string_view bytes) {
    const zip_int64_t index =
        addEntry(archive, name, zip_source_buffer(archive, bytes.data(), bytes.size(), 0));
    if (index >= 0)
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    return index;
}

// An unnamed file for the package's scratch bytes: gone when closed, or
// when the process ends however it ends. Under TMPDIR, -1 (errno set) when
// none can be made.
int scratchFile() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    const std::string dir = ec ? std::string("/tmp") : folder.string();
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    std::string name = dir + "/orvalis-docx.XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

// The main part, deflated as it is written into a scratch file. Only its
// compressed bytes are kept (a tenth of the text or less), and libzip
// copies them into the package as they are: with the sizes and checksum
// known before, the package needs no Zip64 records below 4 GiB, which Word
// refuses in small packages.
class CompressedPart {
  public:
    CompressedPart() = default;
    CompressedPart(const CompressedPart&) = delete;
    CompressedPart& operator=(const CompressedPart&) = delete;
    ~CompressedPart() {
        if (deflating_) deflateEnd(&stream_);
        if (fd_ >= 0) ::close(fd_);
    }

    WriteResult open() {
        fd_ = scratchFile();
        if (fd_ < 0) return {lastSystemError()};
        // As libzip deflates the other parts at the fastest level.
        deflating_ =
            deflateInit2(&stream_, 1, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) == Z_OK;
        if (!deflating_) return {std::make_error_code(std::errc::not_enough_memory)};
        return {};
    }

    WriteResult write(std::string_view bytes) {
        while (!bytes.empty()) {
            const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
            crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(bytes.data()), n);
            size_ += n;
            stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
            stream_.avail_in = n;
            if (WriteResult deflated = deflateInput(Z_NO_FLUSH); !deflated) return deflated;
            bytes.remove_prefix(n);
        }
        return {};
    }

    WriteResult finish() { return deflateInput(Z_FINISH); }

    // A source of the compressed bytes, for zip_file_add.
    zip_source_t* source(zip_t* archive) { return zip_source_function(archive, &callback, this); }

  private:
    // Deflates what is waiting in the stream and writes it to the scratch
    // file; with Z_FINISH until the stream's end.
    WriteResult deflateInput(int flush) {
        char out[1 << 16];
        int status = Z_OK;
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(out);
            stream_.avail_out = sizeof out;
            status = deflate(&stream_, flush);
            if (status == Z_STREAM_ERROR)
                return {std::make_error_code(std::errc::invalid_argument)};
            const std::size_t produced = sizeof out - stream_.avail_out;
            if (WriteResult written = writeWhole(fd_, std::string_view(out, produced)); !written)
                return written;
            compressedSize_ += produced;
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return {};
    }

    static zip_int64_t callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
        auto& part = *static_cast<CompressedPart*>(self);
        switch (cmd) {
            case ZIP_SOURCE_OPEN:
                part.readAt_ = 0;
                return 0;
            case ZIP_SOURCE_READ: {
                const ssize_t n = ::pread(part.fd_, data, length, static_cast<off_t>(part.readAt_));
                if (n < 0) {
                    zip_error_set(&part.error_, ZIP_ER_READ, errno);
                    return -1;
                }
                part.readAt_ += static_cast<zip_uint64_t>(n);
                return n;
            }
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_FREE:
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &part.error_);
                if (!stat) return -1;
                zip_stat_init(stat);
                stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                              ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
                stat->size = part.size_;
                stat->comp_size = part.compressedSize_;
                stat->comp_method = ZIP_CM_DEFLATE;
                stat->crc = static_cast<zip_uint32_t>(part.crc_);
                stat->encryption_method = ZIP_EM_NONE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&part.error_, data, length);
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                      ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default:
                zip_error_set(&part.error_, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }

    int fd_ = -1;
    z_stream stream_{};
    bool deflating_ = false;
    uLong crc_ = crc32(0, nullptr, 0);
    std::uint64_t size_ = 0;
    std::uint64_t compressedSize_ = 0;
    zip_uint64_t readAt_ = 0;
    zip_error_t error_{};
};

// Where libzip writes the package: an open file, written from its start.
// libzip goes back to each part's header once the part is written, so the
// file must be one it can seek in. The reason of a failed write or seek is
// kept for the caller.
class ArchiveFile {
  public:
    explicit ArchiveFile(int fd) : fd_(fd) {}

    zip_source_t* source(zip_error_t* error) {
        return zip_source_function_create(&callback, this, error);
    }
    std::error_code osError() const { return osError_; }

  private:
    zip_int64_t fail(int zipError, std::error_code why) {
        osError_ = why;
        zip_error_set(&error_, zipError, why.value());
        return -1;
    }

    static zip_int64_t callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
        auto& file = *static_cast<ArchiveFile*>(self);
        switch (cmd) {
            case ZIP_SOURCE_STAT:
                // No archive there yet: libzip starts a new one.
                zip_error_set(&file.error_, ZIP_ER_READ, ENOENT);
                return -1;
            case ZIP_SOURCE_OPEN:
            case ZIP_SOURCE_READ:
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_SEEK:
            case ZIP_SOURCE_TELL:
            case ZIP_SOURCE_BEGIN_WRITE:
            case ZIP_SOURCE_COMMIT_WRITE:
            case ZIP_SOURCE_ROLLBACK_WRITE:
            case ZIP_SOURCE_REMOVE:
            case ZIP_SOURCE_FREE:
                return 0;
            case ZIP_SOURCE_WRITE:
                if (WriteResult written = writeWhole(
                        file.fd_, std::string_view(static_cast<const char*>(data), length));
                    !written)
                    return file.fail(ZIP_ER_WRITE, written.error);
                return static_cast<zip_int64_t>(length);
            case ZIP_SOURCE_SEEK_WRITE: {
                auto* seek =
                    ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &file.error_);
                if (!seek) return -1;
                if (::lseek(file.fd_, seek->offset, seek->whence) < 0)
                    return file.fail(ZIP_ER_SEEK, lastSystemError());
                return 0;
            }
            case ZIP_SOURCE_TELL_WRITE: {
                const off_t at = ::lseek(file.fd_, 0, SEEK_CUR);
                return at < 0 ? file.fail(ZIP_ER_TELL, lastSystemError()) : at;
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&file.error_, data, length);
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(
                    ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                    ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                    ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                    ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                    ZIP_SOURCE_WRITE, ZIP_SOURCE_REMOVE, -1);
            default:
                zip_error_set(&file.error_, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }

    int fd_;
    std::error_code osError_;
    zip_error_t error_{};
};

// The package around `main` written to `fd` (a new regular file).
WriteResult writeArchive(CompressedPart& main, int fd) {
    ArchiveFile file(fd);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = file.source(&error);
    zip_t* archive =
        source ? zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source) zip_source_free(source);
        return {std::make_error_code(std::errc::not_enough_memory)};
    }
    const bool added =
        addEntry(archive, "[Content_Types].xml", kContentTypes) >= 0 &&
        addEntry(archive, "_rels/.rels", kPackageRelationships) >= 0 &&
        addEntry(archive, "word/document.xml", main.source(archive)) >= 0 &&
        addEntry(archive, "word/_rels/document.xml.rels", kDocumentRelationships) >= 0 &&
        addEntry(archive, "word/styles.xml", kStyles) >= 0;
    if (!added || zip_close(archive) != 0) {
        zip_discard(archive);
        return {file.osError() ? file.osError() : std::make_error_code(std::errc::io_error)};
    }
    return {};
}

// Copies the whole of `from` to `to` in order.
WriteResult copyFile(int from, int to) {
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {lastSystemError()};
        if (n == 0) return {};
        const std::string_view read(buffer, static_cast<std::size_t>(n));
        if (WriteResult written = writeWhole(to, read); !written) return written;
        at += n;
    }
}

// The main part's text handed on piece by piece.
using PartOut = std::function<bool(std::string_view)>;

// Writes the package whose main part `produce` hands on to `path`, through
// the one file-replacing helper. A device or a FIFO, which libzip cannot
// seek in, gets the package from a scratch file.
WriteResult writePackage(const std::function<bool(const PartOut&)>& produce,
                         const std::filesystem::path& path) {
    return replaceFileAtomicallyWith(path, [&](int fd) -> WriteResult {
        CompressedPart main;
        if (WriteResult opened = main.open(); !opened) return opened;
        WriteResult part;
        const bool produced = produce([&](std::string_view xml) {
            part = main.write(xml);
            return static_cast<bool>(part);
        });
        if (!part) return part;
        // The source gave up: its reason is the source's own to give.
        if (!produced) return {std::make_error_code(std::errc::io_error)};
        if (WriteResult finished = main.finish(); !finished) return finished;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return writeArchive(main, fd);
        const int scratch = scratchFile();
        if (scratch < 0) return {lastSystemError()};
        WriteResult written = writeArchive(main, scratch);
        if (written) written = copyFile(scratch, fd);
        ::close(scratch);
        return written;
    });
}

// Pieces of the main part are handed on at about this size.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

}  // namespace

std::string documentXml(const Document& document) {
    std::string xml(kMainPartHead);
    for (const Paragraph& p : document.paragraphs)
        appendParagraph(p, xml);
    xml += kMainPartTail;
    return xml;
}

WriteResult writeDocx(const Document& document, const std::filesystem::path& path) {
    return writePackage(
        [&](const PartOut& out) {
            std::string xml(kMainPartHead);
            for (const Paragraph& p : document.paragraphs) {
                appendParagraph(p, xml);
                if (xml.size() < kPieceSize) continue;
                if (!out(xml)) return false;
                xml.clear();
            }
            xml += kMainPartTail;
            return out(xml);
        },
        path);
}

WriteResult writeDocx(const BuildDocument& build, const std::filesystem::path& path) {
    return writePackage(
        [&](const PartOut& out) {
            Document document;
            std::string xml(kMainPartHead);
            bool written = true;
            // Every paragraph but the last `keep` goes out and is dropped.
            auto writeDone = [&](std::size_t keep) {
                auto& paragraphs = document.paragraphs;
                const std::size_t done = paragraphs.size() > keep ? paragraphs.size() - keep : 0;
                for (std::size_t i = 0; i < done; ++i)
                    appendParagraph(paragraphs[i], xml);
                paragraphs.erase(paragraphs.begin(),
                                 paragraphs.begin() + static_cast<std::ptrdiff_t>(done));
                if (written && xml.size() >= kPieceSize) {
                    written = out(xml);
                    xml.clear();
                }
                return written;
            };
            if (!build(document, [&] { return writeDone(1); }) || !writeDone(0)) return false;
            xml += kMainPartTail;
            return out(xml);
        },
        path);
}

}  // namespace orv
