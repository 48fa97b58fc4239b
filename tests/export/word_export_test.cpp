// The word-processor documents built from the ruby walk, and their packages.
#include "export/word_export.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

#include "docx/docx_writer.h"
#include "docx_entries.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

namespace orv {
namespace {

ExportOptions options() {
    ExportOptions o;
    o.fontNameHz = utf8ToGbk("宋体").bytes;
    o.fontNamePy = "Arial";
    o.fontSizeHz = 36;
    o.fontSizePy = 24;
    o.alignMode = 0;
    o.colorHz = 0x0000FF;
    o.colorPy = 0xFF0000;
    o.addSpace = 0;
    return o;
}

GbkText result(const char* utf8) {
    return utf8ToGbk(utf8);
}

// A paragraph's inlines as text: "[reading/base]" for a ruby run, "{code}"
// for a field, text runs as they are.
std::string shape(const Paragraph& p) {
    std::string out;
    for (const Inline& item : p.inlines) {
        if (const auto* t = std::get_if<TextRun>(&item)) out += t->text;
        if (const auto* f = std::get_if<FieldRun>(&item)) out += "{" + f->code + "}";
        if (const auto* r = std::get_if<RubyRun>(&item)) out += "[" + r->ruby + "/" + r->base + "]";
    }
    return out;
}

std::vector<std::string> shapes(const Document& d) {
    std::vector<std::string> out;
    for (const Paragraph& p : d.paragraphs)
        out.push_back(shape(p));
    return out;
}

TEST(PhoneticFieldCode, UpperLineRaisedInItsFontAndSize) {
    ExportOptions o = options();
    o.fontSizeHz = 10.5f;
    EXPECT_EQ(
        gbkToUtf8(phoneticFieldCode(result("你").bytes, "ni3", StackedLayout::readingAbove, o)),
        "EQ \\* jc0 \\* \"Font:Arial\" \\* hps48\\o(\\s\\up 10.5(ni3),你)");
    o.alignMode = 4;
    EXPECT_EQ(gbkToUtf8(phoneticFieldCode(result("你").bytes, "ni3", StackedLayout::hanziAbove, o)),
              "EQ \\* jc4 \\* \"Font:宋体\" \\* hps21\\o(\\s\\up 24(你),ni3)");
    o.fontNamePy = "My \"Quoted\" Font";
    EXPECT_EQ(phoneticFieldCode("x", "y", StackedLayout::readingAbove, o),
              "EQ \\* jc4 \\* \"Font:My Quoted Font\" \\* hps48\\o(\\s\\up 10.5(y),x)");
}

// The ruby document: a ruby run per run of characters, in the page's
// formats, the lower line's font and size over the characters.
TEST(RubyDocument, RubyRunsInThePagesFormats) {
    const Document d = wordDocument(WordDocumentKind::ruby, result("ni3 hao3 \r\n你  好   \r\n"),
                                    StackedLayout::readingAbove, options());
    EXPECT_EQ(shapes(d), (std::vector<std::string>{"[ni3/你] [hao3/好]", ""}));
    const auto& ruby = std::get<RubyRun>(d.paragraphs[0].inlines[0]);
    EXPECT_EQ(ruby.baseFormat, (RunFormat{"宋体", 36, 0x0000FF}));
    EXPECT_EQ(ruby.rubyFormat, (RunFormat{"Arial", 24, 0xFF0000}));
    EXPECT_EQ(ruby.align, RubyAlign::center);

    // The formats stand in the runs themselves, inside the ruby text and
    // the base alike, where LibreOffice would pass over character styles.
    const std::string xml = documentXml(d);
    const std::vector<std::string> bases = between(xml, "<w:rubyBase>", "</w:rubyBase>");
    const std::vector<std::string> readings = between(xml, "<w:rt>", "</w:rt>");
    ASSERT_EQ(bases.size(), 2u);
    ASSERT_EQ(readings.size(), 2u);
    for (const std::string& base : bases)
        EXPECT_NE(base.find("<w:rFonts w:ascii=\"宋体\" w:hAnsi=\"宋体\" w:eastAsia=\"宋体\" "
                            "w:cs=\"宋体\"/><w:color w:val=\"FF0000\"/><w:sz w:val=\"72\"/>"),
                  std::string::npos)
            << base;
    for (const std::string& reading : readings)
        EXPECT_NE(reading.find("w:cs=\"Arial\"/><w:color w:val=\"0000FF\"/><w:sz w:val=\"48\"/>"),
                  std::string::npos)
            << reading;
    EXPECT_EQ(xml.find("rStyle"), std::string::npos);
}

// Reading below: the readings are the bases, in the reading line's font.
TEST(RubyDocument, HanziAboveTheReadings) {
    ExportOptions o = options();
    o.alignMode = 4;
    const Document d = wordDocument(WordDocumentKind::ruby, result("你  好 \r\nni3 hao3 \r\n"),
                                    StackedLayout::hanziAbove, o);
    EXPECT_EQ(shapes(d), (std::vector<std::string>{"[你/ni3] [好/hao3]", ""}));
    const auto& ruby = std::get<RubyRun>(d.paragraphs[0].inlines[0]);
    EXPECT_EQ(ruby.baseFormat.font, "Arial");
    EXPECT_EQ(ruby.rubyFormat.font, "宋体");
    EXPECT_EQ(ruby.align, RubyAlign::right);
}

// A long result: every reading once, in order, one paragraph per pair.
TEST(RubyDocument, LongResultLosesNothing) {
    std::string text;
    for (int i = 0; i < 900; ++i)
        text += "ni3 hao3 \r\n你  好   \r\n";
    const Document d = wordDocument(WordDocumentKind::ruby, result(text.c_str()),
                                    StackedLayout::readingAbove, options());
    ASSERT_EQ(d.paragraphs.size(), 901u);
    for (std::size_t i = 0; i < 900; ++i)
        ASSERT_EQ(shape(d.paragraphs[i]), "[ni3/你] [hao3/好]") << i;
}

// What is typed as text and what becomes a field, in both field documents.
TEST(FieldDocuments, TypedTextFieldsAndBlanks) {
    const char* text =
        "ni3 hao3 ， zhong1 guo2 ！ abc de 123 \r\n你  好   ， 中     国   ！ abc de 123 \r\n";
    auto field = [](const char* reading, const char* hanzi) {
        return std::string("{EQ \\* jc0 \\* \"Font:Arial\" \\* hps48\\o(\\s\\up 36(") + reading +
               ")," + hanzi + ")}";
    };
    for (int addSpace : {0, 1}) {
        SCOPED_TRACE(addSpace);
        ExportOptions o = options();
        o.addSpace = addSpace;
        const std::string blank = addSpace ? " " : "";
        const std::string line = field("ni3", "你") + blank + field("hao3", "好") + blank + "，" +
                                 field("zhong1", "中") + blank + field("guo2", "国") + blank +
                                 "！abc de 123";
        // Word's document opens with a blank; WPS's does not.
        EXPECT_EQ(shapes(wordDocument(WordDocumentKind::wordFields, result(text),
                                      StackedLayout::readingAbove, o)),
                  (std::vector<std::string>{" " + line, ""}));
        EXPECT_EQ(shapes(wordDocument(WordDocumentKind::wpsFields, result(text),
                                      StackedLayout::readingAbove, o)),
                  (std::vector<std::string>{line, ""}));
    }
}

// The fields' format: the lower line's font and size for Word, the hanzi
// font at whole points for WPS (10.5 gives 10), whatever the layout.
TEST(FieldDocuments, TheirFormats) {
    ExportOptions o = options();
    o.fontSizeHz = 10.5f;
    const GbkText below = result("你  \r\nni3 \r\n");
    const Document word =
        wordDocument(WordDocumentKind::wordFields, below, StackedLayout::hanziAbove, o);
    const Document wps =
        wordDocument(WordDocumentKind::wpsFields, below, StackedLayout::hanziAbove, o);
    EXPECT_EQ(std::get<FieldRun>(word.paragraphs[0].inlines[1]).format,
              (RunFormat{"Arial", 24, kAutomaticColour}));
    EXPECT_EQ(std::get<FieldRun>(wps.paragraphs[0].inlines[0]).format,
              (RunFormat{"宋体", 10, kAutomaticColour}));
    EXPECT_EQ(std::get<FieldRun>(wps.paragraphs[0].inlines[0]).code,
              "EQ \\* jc0 \\* \"Font:宋体\" \\* hps21\\o(\\s\\up 24(你),ni3)");
}

// The field's result is empty: nothing between separate and end.
TEST(FieldDocuments, FieldsWithoutResults) {
    const std::string xml =
        documentXml(wordDocument(WordDocumentKind::wordFields, result("ni3 \r\n你  \r\n"),
                                 StackedLayout::readingAbove, options()));
    EXPECT_EQ(
        between(xml, "<w:instrText xml:space=\"preserve\">", "</w:instrText>"),
        std::vector<std::string>{"EQ \\* jc0 \\* \"Font:Arial\" \\* hps48\\o(\\s\\up 36(ni3),你)"});
    const std::vector<std::string> results = between(xml, "<w:fldChar w:fldCharType=\"separate\"/>",
                                                     "<w:fldChar w:fldCharType=\"end\"/>");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].find("<w:t"), std::string::npos) << results[0];
}

// Characters XML 1.0 forbids never reach the package, wherever they come
// from: the result (U+FFFE and U+FFFF stand outside GBK and come back from
// their placeholders), a font name, or bytes that are no UTF-8.
TEST(WordDocumentFile, OnlyCharactersXmlAllows) {
    const GbkText text = utf8ToGbk("ni3 \uFFFF \r\n你  \uFFFE\x01\r\n");
    ExportOptions o = options();
    o.fontNameHz =
        "Song\xEF\xBF\xBF\x02";  // read as UTF-8 once out of GBK: "Song" and a stray byte
    for (WordDocumentKind kind :
         {WordDocumentKind::ruby, WordDocumentKind::wordFields, WordDocumentKind::wpsFields}) {
        const std::string xml =
            documentXml(wordDocument(kind, text, StackedLayout::readingAbove, o));
        for (const char* forbidden : {"\xEF\xBF\xBE", "\xEF\xBF\xBF", "\x01", "\x02"})
            EXPECT_EQ(xml.find(forbidden), std::string::npos) << static_cast<int>(kind);
    }
    Document d;
    d.paragraphs[0].inlines.push_back(
        TextRun{"a\xFF"
                "b\xED\xA0\x80"
                "c",
                {"F\xEF\xBF\xBE", 0, 0}});
    const std::string xml = documentXml(d);
    EXPECT_NE(xml.find(">a\uFFFDb\uFFFD\uFFFD\uFFFDc<"), std::string::npos) << xml;
    EXPECT_NE(xml.find("w:ascii=\"F\""), std::string::npos) << xml;
}

// Writing: the package is complete, and a file that cannot be written is
// reported, an existing file left whole.
TEST(WordDocumentFile, WrittenWholeOrNotAtAll) {
    TempDir dir;
    const auto path = dir.path() / "out.docx";
    for (WordDocumentKind kind :
         {WordDocumentKind::ruby, WordDocumentKind::wordFields, WordDocumentKind::wpsFields}) {
        ASSERT_TRUE(writeWordDocument(kind, result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove,
                                      options(), path));
        for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                 "word/_rels/document.xml.rels", "word/styles.xml"})
            EXPECT_TRUE(zipEntry(path, part)) << part;
    }
    EXPECT_FALSE(writeWordDocument(WordDocumentKind::ruby, result("ni3 \r\n你  \r\n"),
                                   StackedLayout::readingAbove, options(),
                                   dir.path() / "missing" / "x.docx"));
}

// A result in pieces, each with placeholders of its own (𠀀 and 😀 have no
// GBK code), as the command line hands them on; `joined` is the whole.
struct PiecedResult {
    std::vector<GbkText> pieces;
    GbkText joined;

    PiecedResult() {
        std::string all;
        for (const char* piece : {"ni3 hao3 𠀀\r\n你  好   𠀀\r\n", "\r\n\r\n",
                                  "shi4 😀 jie4 \r\n世  😀 界   \r\n", "hao3 \r\n好"}) {
            pieces.push_back(utf8ToGbk(piece));
            all += piece;
        }
        joined = utf8ToGbk(all);
    }

    // Hands the pieces on, then fails after `failAfter` of them when given.
    NextResultPiece next(std::size_t failAfter = SIZE_MAX) const {
        return [this, failAfter, at = std::size_t{0}](const GbkText*& piece) mutable {
            if (at == failAfter) return false;
            piece = at < pieces.size() ? &pieces[at] : nullptr;
            ++at;
            return true;
        };
    }
};

std::uint16_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The extra fields' lengths of a package's local headers, in order: the
// parts follow each other, each header then its compressed bytes.
std::vector<std::uint16_t> localExtraLengths(const std::filesystem::path& path) {
    const std::string bytes = readFileBytes(path).value_or("");
    std::vector<std::uint16_t> out;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return out;
    std::size_t at = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            at + 30 > bytes.size() || bytes.compare(at, 4, "PK\3\4") != 0)
            break;
        out.push_back(le16(bytes, at + 28));
        at += 30 + le16(bytes, at + 26) + le16(bytes, at + 28) + st.comp_size;
    }
    zip_discard(archive);
    return out;
}

// A document written as it is built, from a result in pieces: its main part
// is that of the document built whole from the pieces joined, and its
// package holds no Zip64 records, which Word refuses in a small package
// (they are what libzip writes for a part of unknown size).
TEST(WordDocumentFile, WrittenPieceByPieceAsBuiltWhole) {
    TempDir dir;
    const PiecedResult result;
    for (WordDocumentKind kind :
         {WordDocumentKind::ruby, WordDocumentKind::wordFields, WordDocumentKind::wpsFields}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto path = dir.path() / "pieces.docx";
        ASSERT_TRUE(
            writeWordDocument(kind, result.next(), StackedLayout::readingAbove, options(), path));
        const auto xml = zipEntry(path, "word/document.xml");
        ASSERT_TRUE(xml);
        EXPECT_EQ(*xml, documentXml(wordDocument(kind, result.joined, StackedLayout::readingAbove,
                                                 options())));
        EXPECT_NE(xml->find("𠀀"), std::string::npos);
        EXPECT_NE(xml->find("😀"), std::string::npos);
        EXPECT_EQ(localExtraLengths(path), std::vector<std::uint16_t>(5, 0));
    }
}

// A result that cannot be had to its end gives the writing up: the file
// there stays as it was.
TEST(WordDocumentFile, AFailingResultLeavesTheOldFile) {
    TempDir dir;
    const auto path = dir.path() / "old.docx";
    ASSERT_TRUE(writeFileBytes(path, "old"));
    const PiecedResult result;
    for (std::size_t failAfter : {0, 2}) {
        EXPECT_FALSE(writeWordDocument(WordDocumentKind::ruby, result.next(failAfter),
                                       StackedLayout::readingAbove, options(), path));
        EXPECT_EQ(readFileBytes(path), "old");
    }
}

}  // namespace
}  // namespace orv
